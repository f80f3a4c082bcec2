/*
 * Gives each test its own runtime and a one-call way to put a box collider into it, so a test body
 * holds only its layout and its queries.
 */
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

// A runtime with helpers to lay out colliders.
class PhysicsFixture : public ::testing::Test {
protected:
    TestRuntime tr;
    engine::PhysicsWorld& physics() { return tr->physics(); }

    // Returns the collider, through which a test reaches the object and its transform.
    engine::BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                             bool trigger = false, int layer = 0) {
        engine::GameObject* go = tr->CreateObject(name);
        go->setLayer(layer);
        go->transform()->setPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
};

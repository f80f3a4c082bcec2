#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "game/core/AudioController.h"
#include "tests/engine/TestRuntime.h"

// World props built in code over the game's own assets (templates, sound recipes), with the
// one-shot sound player in place. Detached copies show up as objects named TempAudio_<clip>.
class WorldFixture : public ::testing::Test {
protected:
    TestRuntime t{TestRuntime::GameAssets()};
    engine::LogCapture log;

    void SetUp() override { t->CreateObject("Audio")->AddComponent<AudioController>(); }

    // An inactive object: components added to it wake up together on Activate().
    engine::GameObject* Inactive(const std::string& name) {
        engine::GameObject* go = t->CreateObject(name);
        go->SetActive(false);
        return go;
    }

    engine::AudioSource* Sound(engine::GameObject* on, const std::string& clip) {
        auto* src = on->AddComponent<engine::AudioSource>();
        std::string error;
        src->clip.asset = t->assets().Get<engine::AudioClip>(clip, error);
        src->clip.name = clip;
        EXPECT_TRUE(src->clip) << error;
        return src;
    }
    engine::AudioSource* Sound(const std::string& clip) { return Sound(t->CreateObject("Sfx_" + clip), clip); }

    // An animator whose states have the given lengths; add it to an inactive object.
    static engine::Animator* AnimatorWith(engine::GameObject* on,
                                          std::initializer_list<std::pair<const char*, float>> states) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->states.push_back({"Idle", 0, 0, false, {}});
        for (auto& [name, length] : states) controller->states.push_back({name, length, 0, false, {}});
        auto* animator = on->AddComponent<engine::Animator>();
        animator->controller.asset = controller;
        return animator;
    }

    std::shared_ptr<const engine::TemplateAsset> Template(const std::string& name) {
        std::string error;
        auto tmpl = t->assets().Get<engine::TemplateAsset>(name, error);
        EXPECT_TRUE(tmpl) << error;
        return tmpl;
    }

    // Live objects of that name (pending destruction counts until the frame ends).
    int Count(const std::string& name) {
        int n = 0;
        for (auto* go : t->Objects()) n += go->name() == name && !go->markedForDestroy();
        return n;
    }
    int Played(const std::string& clip) { return Count("TempAudio_" + clip); }
};

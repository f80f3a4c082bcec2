#pragma once
#include <map>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Fields.h"

namespace Patterns {

template <class TStateKey>
class FSM;

// Base of every behaviour phase of an actor. All four hooks are empty here.
template <class TStateKey>
class State {
public:
    State(FSM<TStateKey>& fsm, TStateKey id) : m_fsm(fsm), id_(id) {}
    virtual ~State() = default;

    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}

    TStateKey ID() const { return id_; }

protected:
    FSM<TStateKey>& m_fsm;
    void SetID(TStateKey id) { id_ = id; }

private:
    TStateKey id_;
};

// A keyed state machine without a transition table: whoever holds it switches by key.
template <class TStateKey>
class FSM {
public:
    FSM() = default;

    // Replaces whatever was under `key`; the current state is left as it is, even when it is
    // the one replaced (states are never dropped, so it stays valid).
    void Add(TStateKey key, std::unique_ptr<State<TStateKey>> state) {
        m_states[key] = state.get();
        owned_.push_back(std::move(state));
    }

    State<TStateKey>* GetState(TStateKey key) const {
        auto it = m_states.find(key);
        return it == m_states.end() ? nullptr : it->second;
    }

    void SetCurrentState(TStateKey key) {
        if (m_currentState) {
            engine::Log::Info("Exiting state: " + TextOf(*m_currentState));
            m_currentState->Exit();
        }
        State<TStateKey>* next = GetState(key);
        if (!next) return;  // the exited state stays current
        m_currentState = next;
        currentKey_ = key;
        engine::Log::Info("Entering state: " + TextOf(*next));
        next->Enter();
    }

    void Update() {
        if (m_currentState) m_currentState->Update();
    }
    void FixedUpdate() {
        if (m_currentState) m_currentState->FixedUpdate();
    }

    State<TStateKey>* CurrentState() const { return m_currentState; }
    // The key the current state was entered under; none before the first switch.
    std::optional<TStateKey> CurrentKey() const { return currentKey_; }

protected:
    std::map<TStateKey, State<TStateKey>*> m_states;
    State<TStateKey>* m_currentState = nullptr;

private:
    static std::string TextOf(const State<TStateKey>& s) { return engine::DemangledTypeName(typeid(s)); }
    std::vector<std::unique_ptr<State<TStateKey>>> owned_;
    std::optional<TStateKey> currentKey_;
};

}  // namespace Patterns

/*
 * Records the order in which the engine calls a component's lifecycle methods. Each override
 * passes its name to Log, which adds it to the journal as "who.what", for example "w.Awake".
 * Several recorders can share one journal, which keeps their calls in one sequence.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

// A component that writes every lifecycle call into a shared journal.
struct Journal {
    std::vector<std::string> entries;
    void Add(const std::string& who, const std::string& what) { entries.push_back(who + "." + what); }
    // Matches whole entries, such as "w.Start", and not parts of them.
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : entries) n += e == entry;
        return n;
    }
};

class Recorder : public engine::Component {
public:
    // The journal is borrowed and must outlive the component. Without one, nothing is recorded.
    Recorder(Journal* j = nullptr, std::string who = "") : journal(j), who(std::move(who)) {}
    Journal* journal;
    std::string who;

protected:
    void Log(const char* what) {
        if (journal) journal->Add(who, what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

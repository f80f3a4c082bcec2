#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

// Owns started sequences and resumes them once per frame after Update.
class SequenceRunner {
public:
    explicit SequenceRunner(const Time& time) : time_(time) {}
    ~SequenceRunner();

    // Runs synchronously up to the first wait. Returns false when it finished at once.
    bool Start(Component* owner, Sequence seq);
    void StopAll(const Component* owner);
    void ResumeDue();
    // Resumes the sequence waiting on `state` now (an awaited event was raised), unless it has
    // been stopped or its object switched off meanwhile.
    void ResumeSignalled(WaitState* state);
    size_t Running() const { return running_.size(); }
    void Clear();

    // The clock the awaiters read; set by the runtime.
    static const Time* clock;

private:
    struct Entry {
        Handle<Component> owner;
        const Component* ownerRaw;
        Sequence seq;
        std::unique_ptr<WaitState> state;
        bool stopped = false;
    };
    void Resume(Entry& e);

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> running_;
    int depth_ = 0;  // >0 while a sequence body runs: stopped entries are erased afterwards
};

}  // namespace engine

/*
 * Keeps two lists, suspended coroutines and delayed calls by method name, and advances them when
 * the loop calls a phase. A started coroutine runs at once up to its first wait; each phase then
 * asks ready about the live records and resumes those whose wait is over. Finishing or stopping a
 * routine marks its record dead and sweep drops it at the end of a phase, so indices hold while
 * coroutines run. Waits are judged against Time's clocks and counters, so the loop has to advance
 * those before it calls a phase.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace sky {
namespace {

// Held by unique_ptr so that a reference to a record survives the list growing when a running
// routine starts another. The record owns the coroutine frame behind handle; done is shared with
// the RoutineHandle given to the caller and so outlives the record.
struct RoutineRec {
    Routine::Handle handle;
    Component* owner = nullptr;
    unsigned long id = 0;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    int64_t stampFrame = 0;   // frame in which it last suspended
    int64_t stampFixed = 0;   // fixed step count when it last suspended
    bool running = false;
    bool dead = false;        // finished or stopped; removed at the next sweep
};

// ownerRaw is only compared, never dereferenced. The call itself goes through owner, which yields
// null once the component is gone.
struct InvokeRec {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string method;
    double due = 0;
    float period = -1;  // < 0: once
    bool dead = false;
};

std::vector<std::unique_ptr<RoutineRec>> gRoutines;
std::vector<InvokeRec> gInvokes;
unsigned long gNextId = 1;

// Destroys the frame along with its locals, so it must not run while the coroutine is executing.
// The handle is cleared, so a second call destroys nothing.
void finish(RoutineRec& r) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
    r.dead = true;
    *r.done = true;
}

void resume(RoutineRec& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& p = r.handle.promise();
    if (p.error) {
        // Taken out of the promise first, because finish destroys the promise together with the
        // frame.
        std::exception_ptr e = p.error;
        p.error = nullptr;
        try {
            std::rethrow_exception(e);
        } catch (const ContentError&) {
            // Broken content ends the routine and still reaches the caller; other exceptions are
            // logged and end only this routine.
            finish(r);
            throw;
        } catch (const std::exception& ex) {
            Log::error(r.owner->describe() + " routine: " + ex.what());
        } catch (...) {
            Log::error(r.owner->describe() + " routine: unknown exception");
        }
        finish(r);
        return;
    }
    if (r.dead || r.handle.done()) {  // stopped from inside, or returned
        finish(r);
        return;
    }
    // The stamps stop a routine from resuming twice in one frame or step: one that suspends in
    // frame 10 with a next-frame wait is not ready until frameCount is 11.
    r.stampFrame = Time::frameCount();
    r.stampFixed = Time::fixedStepCount();
}

// Each wait belongs to one phase. Timed and conditional waits are checked in the frame phase only,
// and not in the frame that suspended them, so even a wait of 0 seconds costs one frame. An
// end-of-frame wait has no stamp check and can finish in the frame that began it.
bool ready(const RoutineRec& r, WaitKind phase) {
    const RoutineWait& w = r.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::FixedStep: return phase == WaitKind::FixedStep && Time::fixedStepCount() > r.stampFixed;
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
        case WaitKind::NextFrame:
        case WaitKind::None: return phase == WaitKind::NextFrame && Time::frameCount() > r.stampFrame;
        case WaitKind::Seconds:
            return phase == WaitKind::NextFrame && Time::frameCount() > r.stampFrame && Time::time() >= w.until;
        case WaitKind::RealSeconds:
            return phase == WaitKind::NextFrame && Time::frameCount() > r.stampFrame && Time::unscaledTime() >= w.until;
        case WaitKind::Condition:
            return phase == WaitKind::NextFrame && Time::frameCount() > r.stampFrame && w.condition && w.condition();
    }
    return false;
}

// A running record stays even when dead, since resume further up the stack still uses it.
void sweep() {
    std::erase_if(gRoutines, [](const auto& r) { return r->dead && !r->running; });
}

void runPhase(WaitKind phase) {
    size_t n = gRoutines.size();  // routines started during this phase wait for the next one
    for (size_t i = 0; i < n && i < gRoutines.size(); ++i) {
        RoutineRec& r = *gRoutines[i];
        if (r.dead || r.running) continue;
        bool go = false;
        // The condition is a caller's function and may throw; that ends this routine and the phase
        // goes on with the next.
        try {
            go = ready(r, phase);
        } catch (const std::exception& e) {
            Log::error(r.owner->describe() + " routine condition: " + e.what());
            finish(r);
            continue;
        }
        if (go) resume(r);
    }
    sweep();
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // Stores a deadline rather than a countdown: 2.5 seconds awaited at time 10 gives 12.5, and
    // the first later frame at or past that resumes it.
    h.promise().wait = {WaitKind::Seconds, Time::time() + seconds, {}};
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = {WaitKind::RealSeconds, Time::unscaledTime() + seconds, {}};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    // From here the frame belongs to this function, so each path has to destroy it or store it in
    // a record.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyed()) {
        h.destroy();
        Log::error("Coroutine couldn't be started because the game object '" + owner.gameObject().name() +
                   "' is inactive!");
        return {};
    }
    auto rec = std::make_unique<RoutineRec>();
    rec->handle = h;
    rec->owner = &owner;
    rec->id = gNextId++;
    RoutineHandle out(rec->done, rec->id);
    RoutineRec& r = *rec;
    gRoutines.push_back(std::move(rec));
    resume(r);  // runs up to its first wait
    return out;
}

void Scheduler::stop(Component& owner, const RoutineHandle& handle) {
    for (auto& r : gRoutines) {
        if (r->owner != &owner || r->id != handle.id() || r->dead) continue;
        if (r->running) {
            r->dead = true;  // the frame is on the stack: destroyed once it suspends
            *r->done = true;
        } else {
            finish(*r);
        }
    }
}

void Scheduler::stopAll(Component& owner) {
    for (auto& r : gRoutines) {
        if (r->owner != &owner || r->dead) continue;
        if (r->running) {
            r->dead = true;
            *r->done = true;
        } else {
            finish(*r);
        }
    }
}

size_t Scheduler::runningCount(const Component& owner) {
    return std::count_if(gRoutines.begin(), gRoutines.end(),
                         [&](const auto& r) { return r->owner == &owner && !r->dead; });
}

void Scheduler::invoke(Component& owner, std::string_view method, float delay, float period) {
    if (!owner.type().findMethod(method)) {
        Log::error("Trying to Invoke method: " + owner.type().name() + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    // A negative delay counts as 0, so the call comes at the next frame phase that reaches this
    // entry.
    gInvokes.push_back({Ref<Component>(&owner), &owner, std::string(method), Time::time() + std::max(0.0f, delay),
                        period, false});
}

void Scheduler::cancelInvoke(Component& owner, std::string_view method) {
    for (auto& i : gInvokes)
        if (i.ownerRaw == &owner && (method.empty() || i.method == method)) i.dead = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) {
    for (auto& i : gInvokes)
        if (!i.dead && i.ownerRaw == &owner && i.owner && (method.empty() || i.method == method)) return true;
    return false;
}

void Scheduler::resumeFixedStep() { runPhase(WaitKind::FixedStep); }

void Scheduler::resumeFrame() {
    runPhase(WaitKind::NextFrame);
    // Calls added by a called method lie past n and wait for the next frame.
    size_t n = gInvokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (gInvokes[i].dead) continue;
        Component* c = gInvokes[i].owner.get();
        if (!c) {
            gInvokes[i].dead = true;
            continue;
        }
        if (Time::time() < gInvokes[i].due) continue;
        // Copied, because the called method may add an invoke and reallocate the list; for the
        // same reason entries are reached by index.
        std::string method = gInvokes[i].method;
        // Updated before the call, so a one-time method no longer counts as invoking while it
        // runs. A repeat moves on from its due time, not from now: due 11.0 with period 0.5,
        // called at 11.02, is next due at 11.5. An entry fires at most once per frame, and the
        // 1e-4 floor keeps the due time moving when the period is 0.
        if (gInvokes[i].period < 0) gInvokes[i].dead = true;
        else gInvokes[i].due += std::max(gInvokes[i].period, 1e-4f);
        World::guarded(c, method.c_str(), [&] { c->callMethod(method); });
    }
    std::erase_if(gInvokes, [](const InvokeRec& i) { return i.dead; });
}

void Scheduler::resumeEndOfFrame() { runPhase(WaitKind::EndOfFrame); }

void Scheduler::reset() {
    for (auto& r : gRoutines)
        if (r->handle && !r->running) finish(*r);
    gRoutines.clear();
    gInvokes.clear();
}

}  // namespace sky

#pragma once
// Registered routines and handlers, each under the identity (owner, routine name).
// The owner is held weakly: a routine whose owner is gone is skipped and dropped,
// never called, so a routine may capture its owner's `this`.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "stage/display_object.hpp"
#include "stage/stage_error.hpp"

namespace zv::stage {

// For an owner that no shared_ptr holds: a token that dies with the object that
// holds it. A copy is a new owner, since the original's routines captured the
// original's `this`.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    // A weak pointer to `object` that expires when this lifetime ends.
    template <class T>
    std::weak_ptr<T> watch(T* object) const {
        return std::shared_ptr<T>(token_, object);
    }

private:
    friend class Owner;
    std::shared_ptr<const char> token_ = std::make_shared<const char>();
};

// Who registered a routine: a display object (`*this`), any shared_ptr or
// weak_ptr, or a Lifetime. Two owners are the same when they share one lifetime.
class Owner {
public:
    Owner(const DisplayObject& object) : life_(object.weak_from_this()) {}
    Owner(const Lifetime& lifetime) : life_(lifetime.token_) {}
    template <class T>
    Owner(const std::shared_ptr<T>& object) : life_(object) {}
    template <class T>
    Owner(const std::weak_ptr<T>& object) : life_(object) {}

    std::shared_ptr<const void> lock() const { return life_.lock(); }
    bool gone() const { return life_.expired(); }
    bool operator==(const Owner& o) const {
        return !life_.owner_before(o.life_) && !o.life_.owner_before(life_);
    }

private:
    std::weak_ptr<const void> life_;
};

template <class... Args>
class RoutineList {
public:
    using Routine = std::function<void(Args...)>;

    // Once per (owner, routine), in order of first registration; never undone
    // while the owner lives. An owner that is not alive (an object that no
    // shared_ptr holds yet) is a StageError: its routine could never run.
    void add(const Owner& owner, std::string routine, Routine fn) {
        if (owner.gone())
            throw StageError("routine '" + routine + "' is registered by an owner that is not alive");
        for (auto& e : entries_)
            if (e.owner == owner && e.routine == routine) return;
        entries_.push_back({owner, std::move(routine), std::move(fn)});
    }

    // Counts the routines of gone owners until a run drops them.
    std::size_t size() const { return entries_.size(); }

    // Calls `run(routine)`, or `run(routine, name)`, for each of the first `count`
    // routines whose owner lives, keeping the owner alive meanwhile. Routines registered during the
    // run wait for the next one; when the outermost run ends, the routines of
    // gone owners are dropped.
    template <class Run>
    void runFirst(std::size_t count, Run&& run) {
        struct Depth {
            RoutineList& list;
            explicit Depth(RoutineList& l) : list(l) { ++list.running_; }
            ~Depth() {
                if (--list.running_ == 0)
                    std::erase_if(list.entries_, [](const Entry& e) { return e.owner.gone(); });
            }
        } depth(*this);
        // A deque keeps each routine in place while a running one registers another.
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            auto alive = entries_[i].owner.lock();
            if (!alive) continue;
            if constexpr (std::is_invocable_v<Run&, const Routine&, const std::string&>)
                run(entries_[i].fn, entries_[i].routine);
            else
                run(entries_[i].fn);
        }
    }
    template <class Run>
    void runAll(Run&& run) {
        runFirst(entries_.size(), std::forward<Run>(run));
    }

private:
    struct Entry {
        Owner owner;
        std::string routine;
        Routine fn;
    };
    std::deque<Entry> entries_;
    int running_ = 0;
};

}  // namespace zv::stage

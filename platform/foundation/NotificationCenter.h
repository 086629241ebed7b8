#pragma once
// Named notifications within the process.
//
// An observer is matched by name (an empty name matches every name) and by sender (nullptr matches
// every sender). It is called synchronously on the posting thread, or, when given a run loop, from
// that loop's next pass. An observer that is removed, or whose target is gone, is never called
// afterwards, even when it was removed during the post that would have reached it.

#include "platform/foundation/RunLoop.h"

#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fnd {

using UserInfo = std::map<std::string, std::any>;

struct Notification {
    std::string name;
    const void* sender = nullptr;
    UserInfo userInfo;
};

class NotificationCenter {
    struct Entry;
    struct State;

public:
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre; it lives until the process ends.
    static NotificationCenter& defaultCenter();

    // Keeps an observer registered; destroying it (or remove()) unregisters it.
    class Observation {
    public:
        ~Observation();
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        void remove();

    private:
        friend class NotificationCenter;
        Observation(std::weak_ptr<State> state, std::shared_ptr<Entry> entry);
        std::weak_ptr<State> state_;
        std::shared_ptr<Entry> entry_;
    };

    // `deliverOn`: nullptr delivers synchronously on the posting thread; a loop delivers from that
    // loop's next pass (a loop that is gone by then delivers nothing).
    [[nodiscard]] std::shared_ptr<Observation> addObserver(std::string name, const void* sender,
                                                           std::function<void(const Notification&)> block,
                                                           RunLoop* deliverOn = nullptr);

    // The target is kept weakly; the observation is dropped once the target is gone, and by
    // removeObserver(target.get()). The method may be one of a base class of the target.
    template <class T, class Base>
        requires std::derived_from<T, Base>
    void addObserver(const std::shared_ptr<T>& target, std::string name, const void* sender,
                     void (Base::*method)(const Notification&), RunLoop* deliverOn = nullptr) {
        std::weak_ptr<T> weak = target;
        addTargetObserver(
            static_cast<const void*>(target.get()), std::move(name), sender,
            [weak, method](const Notification& note) {
                auto strong = weak.lock();
                if (!strong) return false;
                ((*strong).*method)(note);
                return true;
            },
            deliverOn);
    }

    // Drops every observation registered for that target.
    void removeObserver(const void* target);

    void post(const std::string& name, const void* sender = nullptr, UserInfo userInfo = {});

private:
    // `call` answers false when its target is gone; the entry is then dropped.
    void addTargetObserver(const void* target, std::string name, const void* sender,
                           std::function<bool(const Notification&)> call, RunLoop* deliverOn);
    static void deliver(const std::weak_ptr<State>& state, const std::shared_ptr<Entry>& entry,
                        const Notification& note);

    std::shared_ptr<State> state_;
};

}  // namespace fnd

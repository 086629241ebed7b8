#pragma once
// A serial queue: tasks run one at a time, in the order they were given, on the queue's own thread.
//
// Once-only initialisation (a shared instance created once even under concurrent first calls) needs
// no helper here: a function-local static is initialised exactly once, thread-safely, by the language:
//
//     Thing& Thing::shared() { static Thing instance; return instance; }

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace fnd {

class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    // Runs every task still queued (and those they queue), then joins the thread. When the last owner
    // lets go from inside one of the queue's own tasks, the thread finishes the queue and ends alone.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Queues the task and returns at once. An exception escaping the task is logged and dropped.
    void async(std::function<void()> task);
    // Queues the task and waits until it has run; its exception is thrown here. Called from one of
    // the queue's own tasks it runs the task at once, since waiting for itself would never end.
    void sync(std::function<void()> task);

    bool isCurrent() const;
    const std::string& label() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace fnd

/*
 * Runs tasks one at a time on a dedicated thread. async() appends to a deque under the mutex and
 * wakes the worker; runAll() pops each task and runs it outside the lock. The queue object and its
 * thread share State through a shared_ptr, so the thread can keep the state alive after the object
 * is gone. The constructor waits until the worker has recorded its id, so isCurrent() and sync()
 * can tell from their first call whether they run on the queue's thread.
 */
#include "platform/foundation/SerialQueue.h"

#include "platform/foundation/Log.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>

#include <pthread.h>

namespace fnd {

struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::thread::id worker;

    void runAll() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                // Stopping alone does not end the loop. Tasks still queued keep running, and the
                // worker returns only when the deque is empty after stopping has been set.
                ready.wait(lock, [&] { return stopping || !tasks.empty(); });
                if (tasks.empty()) return;  // stopping, and nothing left to run
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            try {
                // The task runs without the lock held, so it may itself call async() or
                // isCurrent() without deadlocking.
                task();
            } catch (const std::exception& e) {
                fnd::log("serial queue {}: a task failed: {}", label, e.what());
            } catch (...) {
                fnd::log("serial queue {}: a task failed", label);
            }
        }
    }
};

SerialQueue::SerialQueue(std::string label) : state_(std::make_shared<State>()) {
    state_->label = std::move(label);
    std::promise<void> started;
    auto startedFuture = started.get_future();
    thread_ = std::thread([state = state_, &started] {
        {
            std::lock_guard lock(state->mutex);
            state->worker = std::this_thread::get_id();
        }
        // Thread names are limited to 15 bytes; the label only helps in a debugger.
        pthread_setname_np(pthread_self(), state->label.substr(0, 15).c_str());
        started.set_value();
        state->runAll();
    });
    // Without this wait, a sync() called right after construction could see no worker id yet.
    startedFuture.wait();
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->ready.notify_all();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();  // the thread holds the state and finishes the queue by itself
    } else {
        thread_.join();
    }
}

void SerialQueue::async(std::function<void()> task) {
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
    }
    state_->ready.notify_one();
}

void SerialQueue::sync(std::function<void()> task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::packaged_task<void()> packaged(std::move(task));
    auto done = packaged.get_future();
    // The packaged task lives on this stack. Capturing it by reference holds because get() blocks
    // until it has run. get() also rethrows the task's exception here, so the exception never
    // reaches runAll's logging.
    async([&packaged] { packaged(); });
    done.get();
}

bool SerialQueue::isCurrent() const {
    std::lock_guard lock(state_->mutex);
    return state_->worker == std::this_thread::get_id();
}

const std::string& SerialQueue::label() const { return state_->label; }

}  // namespace fnd

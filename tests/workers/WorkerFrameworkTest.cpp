#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "workers/BaseWorker.h"
#include "workers/WorkerManager.h"

namespace galewright::workers {
namespace {

// Records its steps; a pass may be held open until the test lets it go.
class ProbeWorker final : public BaseWorker {
  public:
    ProbeWorker(std::string name, std::vector<std::string>& journal, std::mutex& journalMutex)
        : _name(std::move(name)), _journal(journal), _journalMutex(journalMutex) {}
    ~ProbeWorker() override {
        Release();
        Stop();
    }

    // Passes block until released while held.
    void Hold() {
        std::lock_guard lock(_gateMutex);
        _held = true;
    }
    void Release() {
        {
            std::lock_guard lock(_gateMutex);
            _held = false;
        }
        _gate.notify_all();
    }

    std::atomic<bool> entered{false};  // a pass has begun
    int passes = 0;                    // written by the passes only
    int publishedPasses = -1;          // what Complete last saw

  protected:
    void Complete() override {
        publishedPasses = passes;  // plain read: the hand-off makes it safe
        Record("C:" + _name);
    }
    void Work() override {
        entered.store(true);
        entered.notify_all();
        std::unique_lock lock(_gateMutex);
        _gate.wait(lock, [this] { return !_held; });
        lock.unlock();
        ++passes;
        Record("W:" + _name);
    }

  private:
    void Record(const std::string& step) {
        std::lock_guard lock(_journalMutex);
        _journal.push_back(step);
    }

    std::string _name;
    std::vector<std::string>& _journal;
    std::mutex& _journalMutex;
    std::mutex _gateMutex;
    std::condition_variable _gate;
    bool _held = false;
};

class WorkerFrameworkTest : public ::testing::Test {
  protected:
    std::vector<std::string> Journal() {
        std::lock_guard lock(journalMutex);
        return journal;
    }
    std::mutex journalMutex;
    std::vector<std::string> journal;
};

TEST_F(WorkerFrameworkTest, CompleteAndWorkAlternateStartingWithCompleteOnEmptyResults) {
    ProbeWorker worker("path", journal, journalMutex);
    worker.Start();
    for (int tick = 0; tick < 200; ++tick) {
        worker.Tick();
        if (tick % 3 == 0) worker.WaitUntilParked();  // let some passes finish
    }
    worker.WaitUntilParked();
    worker.Stop();
    const auto steps = Journal();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front(), "C:path");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(steps[i], i % 2 == 0 ? "C:path" : "W:path") << "step " << i;
    }
    EXPECT_EQ(worker.publishedPasses, worker.passes - 1);  // the last pass was not yet published
}

TEST_F(WorkerFrameworkTest, SlowPassIsPublishedOnTheFirstTickAfterItEndsAndTheNextStartsThen) {
    ProbeWorker worker("area", journal, journalMutex);
    worker.Start();
    worker.Hold();
    worker.Tick();  // Complete on empty results, pass 1 starts and blocks
    for (int i = 0; i < 10; ++i) worker.Tick();  // still running: nothing happens
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C:area"}));
    EXPECT_FALSE(worker.Parked());

    worker.Release();
    worker.WaitUntilParked();
    EXPECT_EQ(Journal().size(), 2u);  // parked with results; no new pass without a tick
    worker.Hold();
    worker.Tick();
    EXPECT_EQ(worker.publishedPasses, 1);
    EXPECT_FALSE(worker.Parked());  // the next pass started in that same tick
    worker.Release();
}

TEST_F(WorkerFrameworkTest, StoppingAParkedWorkerRunsNoFurtherPass) {
    ProbeWorker worker("warn", journal, journalMutex);
    worker.Start();
    worker.Tick();
    worker.WaitUntilParked();
    worker.Stop();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C:warn", "W:warn"}));
    worker.Stop();  // twice is harmless
}

TEST_F(WorkerFrameworkTest, StopWaitsForARunningPass) {
    ProbeWorker worker("slow", journal, journalMutex);
    worker.Start();
    worker.Hold();
    worker.Tick();
    worker.entered.wait(false);  // the pass is running, held at its gate
    std::thread releaser([&] { worker.Release(); });
    worker.Stop();  // returns only after the pass has finished
    releaser.join();
    EXPECT_EQ(worker.passes, 1);
}

TEST_F(WorkerFrameworkTest, ManagerTicksInOrderAndDeterministicModeRunsPassesInline) {
    ProbeWorker path("path", journal, journalMutex), active("active", journal, journalMutex),
        warn("warn", journal, journalMutex), area("area", journal, journalMutex);
    {
        WorkerManager manager({&path, &active, &warn, &area}, WorkerManager::Mode::Deterministic);
        manager.Start();
        manager.Tick();
        manager.Tick();
    }
    const std::vector<std::string> oneTick{"C:path", "C:active", "C:warn", "C:area",
                                           "W:path", "W:active", "W:warn", "W:area"};
    std::vector<std::string> expected = oneTick;
    expected.insert(expected.end(), oneTick.begin(), oneTick.end());
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(area.publishedPasses, 1);
}

TEST_F(WorkerFrameworkTest, AManagerTickedBeforeStartDoesNothingAndItsWorkersStayParked) {
    ProbeWorker path("path", journal, journalMutex);
    WorkerManager manager({&path}, WorkerManager::Mode::Threaded);
    manager.Tick();
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(path.Parked());
    manager.WaitUntilAllParked();  // returns: nothing was handed to a missing thread
    manager.Start();
    manager.Tick();
    manager.WaitUntilAllParked();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C:path", "W:path"}));
}

TEST_F(WorkerFrameworkTest, ThreadedManagerPublishesInOrderAndStopsEveryThread) {
    ProbeWorker path("path", journal, journalMutex), area("area", journal, journalMutex);
    WorkerManager manager({&path, &area}, WorkerManager::Mode::Threaded);
    manager.Start();
    manager.Tick();
    manager.WaitUntilAllParked();
    manager.Tick();
    manager.WaitUntilAllParked();
    manager.Stop();
    const auto steps = Journal();
    // Completes of one tick run on the main thread in order, before the next tick's.
    std::vector<std::string> completes;
    for (const auto& s : steps) {
        if (s[0] == 'C') completes.push_back(s);
    }
    EXPECT_EQ(completes, (std::vector<std::string>{"C:path", "C:area", "C:path", "C:area"}));
    EXPECT_EQ(path.passes, 2);
    EXPECT_EQ(area.passes, 2);
}

}  // namespace
}  // namespace galewright::workers

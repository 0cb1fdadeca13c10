// Timers: process-wide unique ids not handed out again at once, one-shot
// timers, timer messages that arrive for a timer that no longer exists or
// whose id belongs to a timer of another window, and timers that wait for
// the end of a modal or menu loop.
#include <functional>

#include "wintk/menu.h"
#include "wintk/timer.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

class TimerPanel : public TWPanel {
 public:
  TimerPanel(TWObject* parent) : TWPanel(parent, {0, 0}, {10, 10}) {}
  ~TimerPanel() override {
    first.Stop();
    second.Stop();
  }
  void OnTimer(int userId) override {
    fired.push_back(userId);
    if (onTimer) onTimer(userId);
  }
  TWTimer first{this, 1};
  TWTimer second{this, 2};
  std::vector<int> fired;
  std::function<void(int)> onTimer;
};

class TimerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(TimerRegistry.empty());
  }
  void TearDown() override { EXPECT_TRUE(TimerRegistry.empty()); }
  TWWindow window{nullptr, {-2000, -2000}, {100, 100}, "timers", kTWPopup};
};

TEST_F(TimerTest, IdsAreUniqueAcrossOwnersAndAStoppedTimersIdIsNotHandedOutAgainAtOnce) {
  auto* a = new TimerPanel(&window);
  auto* b = new TimerPanel(&window);
  a->first.Start(10000, false);
  b->first.Start(10000, false);
  a->second.Start(10000, false);
  const unsigned ids[] = {a->first.timerId, b->first.timerId, a->second.timerId};
  EXPECT_NE(ids[0], 0u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_NE(ids[0], ids[2]);
  EXPECT_EQ(TimerRegistry.size(), 3u);
  b->first.Stop();
  EXPECT_FALSE(b->first.running);
  b->second.Start(10000, false);
  for (unsigned id : ids) EXPECT_NE(b->second.timerId, id) << "the stopped timer's id waits";
  EXPECT_EQ(TimerRegistry.at(b->second.timerId), &b->second);
  EXPECT_EQ(TimerRegistry.count(ids[1]), 0u);
  // Restarting the same timer also takes a new id.
  b->second.Stop();
  const unsigned before = b->second.timerId;
  b->second.Start(10000, false);
  EXPECT_NE(b->second.timerId, before);
  // A running timer keeps its interval.
  a->first.Start(5, true);
  EXPECT_EQ(a->first.intervalMs, 10000);
  EXPECT_FALSE(a->first.oneShot);
  delete a;
  delete b;
}

TEST_F(TimerTest, OneShotFiresOnceAndIsStoppedBeforeOnTimer) {
  auto* panel = new TimerPanel(&window);
  bool freeBeforeHandler = false;
  int rearmed = 0;
  panel->onTimer = [&](int) {
    freeBeforeHandler = !panel->first.running && TimerRegistry.empty();
    // Re-arming from inside the handler works at once, with a new interval.
    if (rearmed++ == 0) panel->first.Start(5, true);
  };
  panel->first.Start(5, true);
  const DWORD end = GetTickCount() + 2000;
  while (panel->fired.size() < 2 && GetTickCount() < end) Pump(10);
  Pump(60);
  EXPECT_EQ(panel->fired, (std::vector<int>{1, 1}));
  EXPECT_TRUE(freeBeforeHandler);
  EXPECT_FALSE(panel->first.running);
  EXPECT_EQ(panel->first.intervalMs, 5);
}

TEST_F(TimerTest, StoppedTimerNeverFires) {
  auto* panel = new TimerPanel(&window);
  panel->first.Start(1, false);
  panel->first.Stop();
  Sleep(20);
  Pump(60);
  EXPECT_TRUE(panel->fired.empty());
}

TEST_F(TimerTest, StaleTimerMessagesAreIgnored) {
  auto* oldOwner = new TimerPanel(&window);
  auto* newOwner = new TimerPanel(&window);
  const LPARAM procedure = reinterpret_cast<LPARAM>(&TimerProc);

  // Stopped while its message waited: nothing fires.
  oldOwner->first.Start(10000, false);
  const WPARAM id = oldOwner->first.timerId;
  PostMessageW(oldOwner->hwnd, WM_TIMER, id, procedure);
  oldOwner->first.Stop();
  Pump(30);
  EXPECT_TRUE(oldOwner->fired.empty());

  // A timer started on the same window while the old timer's message
  // waits: the stale message does not fire it.
  PostMessageW(oldOwner->hwnd, WM_TIMER, id, procedure);
  oldOwner->second.Start(10000, false);
  Pump(30);
  EXPECT_TRUE(oldOwner->fired.empty()) << "the old message fired the new timer";
  oldOwner->second.Stop();

  // An id registered to a timer of another window: that window's message
  // fires it, another window's does not.
  newOwner->second.Start(10000, false);
  const WPARAM running = newOwner->second.timerId;
  PostMessageW(oldOwner->hwnd, WM_TIMER, running, procedure);
  Pump(30);
  EXPECT_TRUE(newOwner->fired.empty());
  EXPECT_TRUE(oldOwner->fired.empty());
  PostMessageW(newOwner->hwnd, WM_TIMER, running, procedure);
  Pump(30);
  EXPECT_EQ(newOwner->fired, std::vector<int>{2});
  newOwner->second.Stop();
}

// A timer that waits for a loop's end neither runs nor fires while the
// loop runs; it starts, one-shot, when a modal loop or a menu ends; Stop
// ends the wait.
TEST_F(TimerTest, ATimerWaitingForALoopStartsWhenAModalLoopOrAMenuEnds) {
  auto* panel = new TimerPanel(&window);
  struct Case {
    const char* loop;
    bool menu;
  } cases[] = {{"modal loop", false}, {"menu", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    panel->fired.clear();
    struct Inside {
      TimerPanel* panel;
      TWWindow* dialog;
      bool menu;
      bool waitedWithoutRunning = false;
      size_t firedInside = 1;
    } inside{panel, nullptr, c.menu};
    auto* dialog = new TWWindow(&window, {-2000, -2000}, {100, 80}, "dialog", 0);
    inside.dialog = dialog;
    ThreadTimer during(
        20,
        [](void* p) {
          auto* in = static_cast<Inside*>(p);
          in->panel->first.StartWhenLoopEnds(5);
          in->panel->first.StartWhenLoopEnds(500);  // waits already: no change
          in->waitedWithoutRunning = in->panel->first.waitingForLoop && !in->panel->first.running;
          Pump(60);  // the loop runs on
          in->firedInside = in->panel->fired.size();
          if (in->menu)
            EndMenu();
          else
            in->dialog->Close();
        },
        &inside);
    {
      Watchdog watchdog(c.loop);
      if (c.menu) {
        TWMenu menu(dialog);
        menu.AddItem(1, "item", false, true);
        dialog->Show(true);
        menu.Track({10, 10});
      } else {
        dialog->RunModal();
      }
    }
    EXPECT_TRUE(inside.waitedWithoutRunning);
    EXPECT_EQ(inside.firedInside, 0u) << "nothing fires while the loop runs";
    EXPECT_FALSE(panel->first.waitingForLoop);
    EXPECT_TRUE(panel->first.running) << "started as the loop ended";
    EXPECT_EQ(panel->first.intervalMs, 5);
    Pump(60);
    EXPECT_EQ(panel->fired, std::vector<int>{1});
    EXPECT_FALSE(panel->first.running) << "one-shot";
    delete dialog;
  }
  // Stopped while waiting: no loop end starts it.
  panel->first.StartWhenLoopEnds(5);
  panel->first.Stop();
  EXPECT_FALSE(panel->first.waitingForLoop);
  TWTimer::LoopEnded();
  EXPECT_FALSE(panel->first.running);
  delete panel;
}

TEST_F(TimerTest, MutexLockReleasesOnceAndCountsAnAbandonedMutexAsHeld) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  {
    TWMutexLock lock(mutex);
    EXPECT_FALSE(lock.released);
    lock.Unlock();
    lock.Unlock();
    EXPECT_TRUE(lock.released);
  }
  // A thread that ends holding the mutex leaves it abandoned.
  std::thread([&] { WaitForSingleObject(mutex, INFINITE); }).join();
  {
    TWMutexLock lock(mutex);
    EXPECT_FALSE(lock.released);
    EXPECT_TRUE(lock.abandoned);
  }
  // Released by the lock: another thread gets it at once.
  DWORD wait = WAIT_FAILED;
  std::thread([&] {
    wait = WaitForSingleObject(mutex, 0);
    if (wait == WAIT_OBJECT_0) ReleaseMutex(mutex);
  }).join();
  EXPECT_EQ(wait, WAIT_OBJECT_0);
  TWHandle owner(mutex);
}

}  // namespace

// Answers the editor's message boxes and name entries for a test, the way a
// user does: a background thread waits for each expected window of this
// process in turn, types into its entry when told to, and clicks the
// button of the answer (real messages, so the window's own handlers run).
//
//   DialogAnswerer answerer({{"Confirm", 0}, {"Custom object name", 0, "Rim"}});
//   ... code that asks ...
//   answerer.Done();  // or the destructor
//   EXPECT_EQ(answerer.Seen()[0].message, "Are you sure ...");
//
// A step whose window does not show within 10 s fails the test (as do the
// steps after it) instead of hanging it.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace editor_test {

struct DialogStep {
  DialogStep(std::string windowTitle, int button, std::optional<std::string> typed = std::nullopt)
      : title(std::move(windowTitle)), answer(button), text(std::move(typed)) {}
  std::string title;
  int answer;                       // 0 YES/OK, 1 NO/CANCEL
  std::optional<std::string> text;  // typed into the entry first, replacing it
};

// What an answered window said.
struct DialogSeen {
  std::string title;
  std::string message;  // the message box's text; empty for a name entry
  std::string entry;    // the name entry's text as it opened; empty for a message box
  std::vector<std::string> buttons;  // labels, in answer order
};

class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::vector<DialogStep> steps);
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  // Waits for the thread (every step answered or given up) and reports the
  // steps that were not answered. Call it once the code under test returned.
  void Done();
  std::vector<DialogSeen> Seen();

 private:
  void Run();
  bool Answer(const DialogStep& step, HWND window);

  std::vector<DialogStep> steps_;
  std::mutex mutex_;
  std::vector<DialogSeen> seen_;
  std::vector<std::string> failures_;
  std::thread thread_;
  bool joined_ = false;
};

}  // namespace editor_test

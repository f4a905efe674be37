// SendMessageW across threads: the message waits in the receiver's queue
// until that thread next looks at its messages (PeekMessageW, GetMessageW,
// WaitMessage, or a SendMessageW of its own), which runs the procedure and
// hands the result back.
#include <poll.h>

#include "platform/user/user_state.h"

namespace user {
namespace {

void Complete(SentMessage& item, LRESULT result) {
  item.result = result;
  item.done = true;
  if (item.sender) item.sender->Wake();
}

}  // namespace

LRESULT SendToOtherThread(HWND hwnd, const std::shared_ptr<ThreadQueue>& target, UINT message, WPARAM wParam,
                          LPARAM lParam) {
  std::shared_ptr<ThreadQueue> own = CurrentQueue();
  auto item = std::make_shared<SentMessage>();
  item->msg = MSG{hwnd, message, wParam, lParam, 0, POINT{}, 0};
  item->sender = own;
  {
    auto lock = Lock();
    if (!target->alive) return 0;
    target->sent.push_back(item);
    target->Wake();
  }
  for (;;) {
    // Two threads sending to each other both get their answers.
    DispatchIncomingSent();
    {
      auto lock = Lock();
      if (item->done) return item->result;
      // Drained before the check: a completion after it writes the descriptor again.
      own->DrainWake();
      if (item->done) return item->result;
      if (!own->sent.empty()) continue;
    }
    pollfd fd{own->wake_fd, POLLIN, 0};
    poll(&fd, 1, -1);
  }
}

void NotifyOtherThread(HWND hwnd, ThreadQueue& target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!target.alive) return;
  auto item = std::make_shared<SentMessage>();
  item->msg = MSG{hwnd, message, wParam, lParam, 0, POINT{}, 0};
  target.sent.push_back(item);
  target.Wake();
}

void DispatchIncomingSent() {
  std::shared_ptr<ThreadQueue> own = CurrentQueue();
  for (;;) {
    std::shared_ptr<SentMessage> item;
    {
      auto lock = Lock();
      if (own->sent.empty()) return;
      item = own->sent.front();
      own->sent.pop_front();
    }
    LRESULT result = SendToWindow(item->msg.hwnd, item->msg.message, item->msg.wParam, item->msg.lParam);
    auto lock = Lock();
    Complete(*item, result);
  }
}

void AbandonSent(ThreadQueue& queue, HWND hwnd) {
  std::erase_if(queue.sent, [hwnd](const std::shared_ptr<SentMessage>& item) {
    if (hwnd && item->msg.hwnd != hwnd) return false;
    Complete(*item, 0);
    return true;
  });
}

}  // namespace user

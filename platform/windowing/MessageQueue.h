// MessageQueue.h: retrieval from a thread's queue and the message-pumping
// waits built on it (shared by the message, wait and timer calls).
#pragma once

#include "platform/windowing/WindowSystem.h"

namespace bt::win {

// Calls the procedure of a window of the calling thread (0 for a dead window).
LRESULT callProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Handles every message sent to the calling thread's queue so far.
void handleSentMessages(ThreadQueue& queue);

struct Filter {
    HWND hwnd = nullptr;  // NULL any, (HWND)-1 thread messages only
    UINT min = 0, max = 0;
};
enum class Removal { Keep, Remove };

// One retrieval attempt in the documented order; input filters applied when
// removing. False when nothing matches.
bool takeMessage(ThreadQueue& queue, const Filter& filter, Removal removal, MSG& out);

// Whether the queue holds anything of the QS_ mask, seen or not (mutex held).
bool queueHas(const ThreadQueue& queue, DWORD mask);
// Milliseconds until the queue's next timer is due (kInfinite when none; mutex held).
uint32_t untilNextTimer(const ThreadQueue& queue);

// The thread looks at its queue (a retrieval or a queue wait): what is there now
// is no longer new to it (mutex held).
void lookAt(ThreadQueue& queue);
// Whether something of the QS_ mask arrived since the thread last looked (mutex held).
bool arrivedSinceLook(const ThreadQueue& queue, DWORD mask);
// Milliseconds until a timer falls due that the thread has not seen due yet
// (kInfinite when none; mutex held).
uint32_t untilNewTimer(const ThreadQueue& queue);

}  // namespace bt::win

// Processor.h: the handheld's one processor.
//
// The device runs every program thread on one processor, and a thread that
// another makes ready (an event set, a message sent, a reply) waits until the
// running one blocks instead of taking the processor from it. The hosts that
// run the real program reproduce that: its threads share one CPU, so a hand-off
// between them is a switch on that CPU rather than a wake-up sent to another
// one, and each runs without wake-up preemption (SCHED_BATCH). The tests leave
// it off, so their threads keep every processor the machine has.
#pragma once

namespace bt::kernel {

// Places the calling thread on the device's processor (the CPU the first caller
// was running on) with the device's scheduling. Threads it creates from then on
// inherit both. A machine that refuses either leaves the thread as it was.
void runOnDeviceProcessor();

}  // namespace bt::kernel

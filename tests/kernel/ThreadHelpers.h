// ThreadHelpers.h: starting kernel threads from lambdas in tests.
#pragma once

#include <api/kernel.h>

#include <functional>
#include <memory>

namespace bt::kernel::testing {

using Body = std::function<DWORD()>;

inline DWORD runBody(LPVOID parameter)
{
    const std::unique_ptr<Body> body(static_cast<Body*>(parameter));
    return (*body)();
}

// CreateThread with a lambda as its routine; the thread owns the lambda.
inline HANDLE startThread(Body body, DWORD flags = 0, DWORD* threadId = nullptr)
{
    auto owned = std::make_unique<Body>(std::move(body));
    const HANDLE thread = CreateThread(nullptr, 0, runBody, owned.get(), flags, threadId);
    if (thread != nullptr) {
        owned.release();
    }
    return thread;
}

}  // namespace bt::kernel::testing

// The cancel of a module operation as the two threads meet it: the window
// asks, the operation looks at its boundaries, and a hold (Start Edits to
// End Rio Edits) keeps a stop off until it ends.

#include "OperationCancel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of either thread, and what it must return.
enum class Act { Request, StopHere, Hold, Release };

struct Step {
    Act What;
    bool Returns;
};

struct CancelCase {
    const char* Name;
    std::vector<Step> Steps;
    bool Stopped;
    bool WasHeld;
};

bool Do(OperationCancel& cancel, Act act) {
    switch (act) {
    case Act::Request:
        return cancel.Request();
    case Act::StopHere:
        return cancel.StopHere();
    case Act::Hold:
        return cancel.Hold();
    case Act::Release:
        cancel.Release();
        return true;
    }
    return false;
}

} // namespace

TEST(OperationCancel, StopsOnlyAtBoundariesAndNeverInsideAHold) {
    const std::vector<CancelCase> cases = {
        {"no request: every boundary goes on",
         {{Act::StopHere, false}, {Act::Hold, true}, {Act::Release, true}, {Act::StopHere, false}},
         false,
         true},
        {"a request stops the next boundary",
         {{Act::StopHere, false}, {Act::Request, true}, {Act::StopHere, true}},
         true,
         false},
        {"a request before the hold refuses it: nothing of it is sent",
         {{Act::Request, true}, {Act::Hold, false}},
         true,
         false},
        {"a request during the hold waits for its end",
         {{Act::Hold, true},
          {Act::Request, false},
          {Act::StopHere, false},
          {Act::Release, true},
          {Act::StopHere, true}},
         true,
         true},
        {"a request during the hold with no boundary after it stops nothing",
         {{Act::Hold, true}, {Act::Request, false}, {Act::Release, true}},
         false,
         true},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        OperationCancel cancel;
        for (std::size_t i = 0; i < c.Steps.size(); ++i) {
            EXPECT_EQ(Do(cancel, c.Steps[i].What), c.Steps[i].Returns) << "step " << i;
        }
        EXPECT_EQ(cancel.Stopped(), c.Stopped);
        EXPECT_EQ(cancel.WasHeld(), c.WasHeld);
        EXPECT_FALSE(cancel.Held());
    }
}

/*
 * Keeps the cancel state as bits in one atomic word, and every change goes through a
 * compare-exchange loop so that concurrent calls do not lose each other's bits. A request made
 * while a hold is in force is only deferred, and it becomes a real request when Release runs. Both
 * StopHere and Hold mark a pending request as taken. HeldOnce stays set once any hold has begun.
 */
#include "OperationCancel.h"

bool OperationCancel::Request() {
    unsigned state = state_.load();
    for (;;) {
        const bool held = (state & Holding) != 0;
        const unsigned next = state | (held ? Deferred : Asked);
        if (state_.compare_exchange_weak(state, next)) {
            return !held;
        }
    }
}

bool OperationCancel::Requested() const {
    return (state_.load() & Asked) != 0;
}

bool OperationCancel::StopHere() {
    unsigned state = state_.load();
    for (;;) {
        if ((state & Asked) == 0) {
            return false;
        }
        if (state_.compare_exchange_weak(state, state | Taken)) {
            return true;
        }
    }
}

bool OperationCancel::Stopped() const {
    return (state_.load() & Taken) != 0;
}

bool OperationCancel::Hold() {
    unsigned state = state_.load();
    for (;;) {
        const bool asked = (state & Asked) != 0;
        // A request that has already been asked makes Hold fail and take the request, so the
        // caller stops instead of entering the held part.
        if (state_.compare_exchange_weak(state, state | (asked ? Taken : Holding | HeldOnce))) {
            return !asked;
        }
    }
}

void OperationCancel::Release() {
    unsigned state = state_.load();
    for (;;) {
        unsigned next = state & ~(Holding | Deferred);
        if ((state & Deferred) != 0) {
            next |= Asked;
        }
        if (state_.compare_exchange_weak(state, next)) {
            return;
        }
    }
}

bool OperationCancel::Held() const {
    return (state_.load() & Holding) != 0;
}

bool OperationCancel::WasHeld() const {
    return (state_.load() & HeldOnce) != 0;
}

#pragma once
// Runs the rest of a scope as user and group "nobody" when the tests run as
// root, so that file permissions bind as they bind every other user; root
// comes back at the end of the scope. Programs started meanwhile run as
// nobody for good. Outside root it changes nothing.

#include <sys/types.h>
#include <unistd.h>

class AsUnprivilegedUser {
  public:
    static constexpr uid_t NobodyUser = 65534;
    static constexpr gid_t NobodyGroup = 65534;

    AsUnprivilegedUser() {
        if (::geteuid() != 0) {
            return;
        }
        // Root stays the saved id, which is what allows the way back.
        if (::setresgid(NobodyGroup, NobodyGroup, 0) != 0) {
            return;
        }
        groupDropped_ = true;
        userDropped_ = ::setresuid(NobodyUser, NobodyUser, 0) == 0;
    }
    ~AsUnprivilegedUser() {
        if (userDropped_ && ::setresuid(0, 0, 0) != 0) {
            return;
        }
        if (groupDropped_ && ::setresgid(0, 0, 0) != 0) {
            return;
        }
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

    // False when running as root and the switch failed: permissions would not bind.
    bool Active() const { return userDropped_ || ::geteuid() != 0; }

  private:
    bool groupDropped_ = false;
    bool userDropped_ = false;
};

#include "MonitorStartup.h"

#include "DottedAddress.h"

bool StartMonitoring(const std::string& commandLine, ModuleConnection& connection,
                     Prompter& prompter, MonitoredModule& module) {
    std::uint32_t address = ParseDottedAddress(commandLine);
    // 0.0.0.0 is an address, but no module's: the identity check refuses it
    // as an address not configured, before any connect.
    if (address == InvalidAddress) {
        prompter.Ask("Invalid Command Line IP Address", "TELVA IP Check", MsgButtons::Ok,
                     MsgIcon::None);
        return false;
    }
    std::string error = connection.CheckModule(address);
    if (!error.empty()) {
        prompter.Ask(error, "TELVA IP Check", MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    module.Address = address;
    module.Name = ModuleNameText(connection.Info());
    return true;
}

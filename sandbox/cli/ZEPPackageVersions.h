#ifndef ZEPPackageVersions_h
#define ZEPPackageVersions_h

// The package's libraries as the process holds them. zep-sandbox runs one
// major version of the package; a module built against another brings that
// version's adaptor library or sandbox host in beside, under a soname of its
// own, and then derives from, registers with and presents the key of
// libraries that are not the ones running. Nothing it does would work, and
// nothing would say why, so such a module is refused as it loads.

#include <string>
#include <vector>

namespace ZEPCli {

// The sonames of the package's libraries loaded in the process,
// "libZEPPrdPccAdaptors.so.<major>" and "libZEPSandboxHost.so.<major>", in
// load order.
std::vector<std::string> PackageSonames();

// The major version of the package that this zep-sandbox is built of.
int RunningMajor();

// Empty when every package soname in the process is of the running version;
// otherwise the complaint about `module` (what and path), which names the
// soname of the other version, both versions and the running sonames:
// "<module> brings libZEPPrdPccAdaptors.so.2 (version 2 of the package) into
// the process beside libZEPSandboxHost.so.1 (version 1, which this
// zep-sandbox runs)".
std::string OtherPackageVersion(std::string const& module);

}  // namespace ZEPCli

#endif

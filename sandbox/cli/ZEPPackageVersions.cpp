#include "ZEPPackageVersions.h"

#include <link.h>

#include <cstring>

namespace ZEPCli {

namespace {

char const* const kPackageLibraries[] = {"libZEPPrdPccAdaptors.so.", "libZEPSandboxHost.so."};

// The major version a package soname ends in, -1 for any other name.
int MajorOf(std::string const& soname) {
  for (char const* library : kPackageLibraries) {
    std::size_t const length = std::strlen(library);
    if (soname.compare(0, length, library) != 0 || soname.size() == length) continue;
    if (soname.find_first_not_of("0123456789", length) != std::string::npos) return -1;
    return soname.size() - length > 6 ? -1 : std::stoi(soname.substr(length));
  }
  return -1;
}

int AddSoname(dl_phdr_info* object, std::size_t, void* found) {
  for (ElfW(Half) index = 0; index < object->dlpi_phnum; ++index) {
    ElfW(Phdr) const& segment = object->dlpi_phdr[index];
    if (segment.p_type != PT_DYNAMIC) continue;
    ElfW(Addr) strings = 0;
    ElfW(Xword) soname = 0;
    bool named = false;
    for (auto const* entry = reinterpret_cast<ElfW(Dyn) const*>(object->dlpi_addr + segment.p_vaddr);
         entry->d_tag != DT_NULL; ++entry) {
      if (entry->d_tag == DT_STRTAB) strings = entry->d_un.d_ptr;
      if (entry->d_tag == DT_SONAME) {
        soname = entry->d_un.d_val;
        named = true;
      }
    }
    if (!named || strings == 0) continue;
    // The loader relocates the table's address in place on most targets;
    // where it does not, the address is still the object's own offset.
    if (strings < object->dlpi_addr) strings += object->dlpi_addr;
    std::string name(reinterpret_cast<char const*>(strings + soname));
    if (MajorOf(name) >= 0) static_cast<std::vector<std::string>*>(found)->push_back(std::move(name));
  }
  return 0;
}

}  // namespace

std::vector<std::string> PackageSonames() {
  std::vector<std::string> sonames;
  dl_iterate_phdr(AddSoname, &sonames);
  return sonames;
}

int RunningMajor() {
  return ZEP_PACKAGE_MAJOR;
}

std::string OtherPackageVersion(std::string const& module) {
  int const major = RunningMajor();
  std::vector<std::string> const sonames = PackageSonames();
  std::string ours;
  for (std::string const& soname : sonames) {
    if (MajorOf(soname) == major) ours += (ours.empty() ? "" : " and ") + soname;
  }
  for (std::string const& soname : sonames) {
    int const other = MajorOf(soname);
    if (other == major) continue;
    return module + " brings " + soname + " (version " + std::to_string(other) +
           " of the package) into the process beside " + (ours.empty() ? "nothing" : ours) + " (version " +
           std::to_string(major) + ", which this zep-sandbox runs)";
  }
  return std::string();
}

}  // namespace ZEPCli

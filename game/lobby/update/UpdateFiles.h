// The updater's files in its download folder and the package check, apart from any window.
#pragma once

#include <string>

namespace updatefiles {

constexpr const char* kPackageTemp = ".gamedownload_recom.tem";  // the whole package while it downloads
constexpr const char* kPatchTemp = ".gamedownload_patch.tem";    // the patch while it downloads
constexpr const char* kPackage = "download.apk";  // the finished package, or the one a patch rebuilt
constexpr const char* kPatch = "download.patch";
constexpr const char* kOldPackage = "oldpackage.apk";  // the installed package the patch applies to

// 32 lower-case hexadecimal characters: the only form of MD5 the offer may give.
bool isMd5Text(const std::string& text);
// The file's MD5 as 32 lower-case hexadecimal characters, read piece by piece (a package may be large);
// empty when the file cannot be read.
std::string fileMd5(const std::string& path);
// True only for a readable file whose MD5 equals expected, which must itself be of the MD5 form.
bool checkMD5(const std::string& path, const std::string& expected);
bool exists(const std::string& path);
// Removes the file when it is there; a missing one is no failure.
void remove(const std::string& path);

}  // namespace updatefiles

#include "FileReplace.h"

#include <filesystem>
#include <system_error>

namespace tamarack {

bool replaceFile(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), ec);
    return !ec;
}

} // namespace tamarack

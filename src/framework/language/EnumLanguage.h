#pragma once

#include <boost/describe/enum.hpp>

namespace KavriFramework {

/// The names are also the prefixes of language-specific pictures.
enum class EnumLanguage { ZH_CN = 0, ZH_TW = 1, EN_GB = 2, ZH_HK = 3, JA = 50, KO = 60, TH = 70, AUTO = 10000 };
BOOST_DESCRIBE_ENUM(EnumLanguage, ZH_CN, ZH_TW, EN_GB, ZH_HK, JA, KO, TH, AUTO)

}  // namespace KavriFramework

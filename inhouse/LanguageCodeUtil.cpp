/*
 * Translates language codes to English names and back, using one list of code ranges. On first use
 * the list is expanded into an array indexed by code, which both directions share: code to name is
 * a single index, name to code is a scan from 0 upward. Both directions return a value for bad
 * input: a code without a name gives "unknown", a name without a code gives EN. The round trip
 * loses detail, since the variants inside a range share one name and come back as the first code
 * of that range.
 */
#include "inhouse/LanguageCodeUtil.h"

#include <array>

#include "engine/Log.h"

namespace QVStandardExt::Localize {
namespace {

using C = LanguageCode;

// Both ends are included, so a language without variants has first equal to last. A code whose
// value lies between the two ends takes this name without an entry of its own.
struct Range {
    C first, last;
    const char* name;
};

// In code order; a range covers a base language and its regional variants.
constexpr Range kRanges[] = {
    {C::N, C::N, "null"}, {C::AA, C::AA, "Afar"}, {C::AB, C::AB, "Abkhazian"}, {C::AF, C::AF, "Afrikaans"},
    {C::AM, C::AM, "Amharic"}, {C::AR, C::AR_QA, "Arabic"}, {C::AS, C::AS, "Assamese"}, {C::AY, C::AY, "Aymara"},
    {C::AZ, C::AZ, "Azerbaijani"}, {C::BA, C::BA, "Bashkir"}, {C::BE, C::BE, "Byelorussian"},
    {C::BG, C::BG, "Bulgarian"}, {C::BH, C::BH, "Bihari"}, {C::BI, C::BI, "Bislama"}, {C::BN, C::BN, "Bengali"},
    {C::BO, C::BO, "Tibetan"}, {C::BR, C::BR, "Breton"}, {C::CA, C::CA, "Catalan"}, {C::CO, C::CO, "Corsican"},
    {C::CS, C::CS, "Czech"}, {C::CY, C::CY, "Welch"}, {C::DA, C::DA, "Danish"}, {C::DE, C::DE_LU, "German"},
    {C::DZ, C::DZ, "Bhutani"}, {C::EL, C::EL, "Greek"}, {C::EN, C::EN_BZ, "English"}, {C::EO, C::EO, "Esperanto"},
    {C::ES, C::ES_PR, "Spanish"}, {C::ET, C::ET, "Estonian"}, {C::EU, C::EU, "Basque"}, {C::FA, C::FA, "Persian"},
    {C::FI, C::FI, "Finnish"}, {C::FIL, C::FIL, "Filipino"}, {C::FJ, C::FJ, "Fiji"}, {C::FO, C::FO, "Faeroese"},
    {C::FR, C::FR_LU, "French"}, {C::FY, C::FY, "Frisian"}, {C::GA, C::GA, "Irish"}, {C::GD, C::GD, "Scots Gaelic"},
    {C::GL, C::GL, "Galician"}, {C::GN, C::GN, "Guarani"}, {C::GU, C::GU, "Gujarati"}, {C::HA, C::HA, "Hausa"},
    {C::HI, C::HI, "Hindi"}, {C::HE, C::HE, "Hebrew"}, {C::HR, C::HR, "Croatian"}, {C::HU, C::HU, "Hungarian"},
    {C::HY, C::HY, "Armenian"}, {C::IA, C::IA, "Interlingua"}, {C::ID, C::ID, "Indonesian"},
    {C::IE, C::IE, "Interlingue"}, {C::IK, C::IK, "Inupiak"}, {C::IN, C::IN, "former Indonesian"},
    {C::IS, C::IS, "Icelandic"}, {C::IT, C::IT, "Italian"}, {C::IT_CH, C::IT_CH, "Italian (Switzerland)"},
    {C::IU, C::IU, "Inuktitut (Eskimo)"}, {C::IW, C::IW, "DEPRECATED: former Hebrew"}, {C::JA, C::JA, "Japanese"},
    {C::JI, C::JI, "DEPRECATED: former Yiddish"}, {C::JW, C::JW, "Javanese"}, {C::KA, C::KA, "Georgian"},
    {C::KK, C::KK, "Kazakh"}, {C::KL, C::KL, "Greenlandic"}, {C::KM, C::KM, "Cambodian"}, {C::KN, C::KN, "Kannada"},
    {C::KO, C::KO, "Korean"}, {C::KS, C::KS, "Kashmiri"}, {C::KU, C::KU, "Kurdish"}, {C::KY, C::KY, "Kirghiz"},
    {C::LA, C::LA, "Latin"}, {C::LN, C::LN, "Lingala"}, {C::LO, C::LO, "Laothian"}, {C::LT, C::LT, "Lithuanian"},
    {C::LV, C::LV, "Latvian, Lettish"}, {C::MG, C::MG, "Malagasy"}, {C::MI, C::MI, "Maori"},
    {C::MK, C::MK, "Macedonian"}, {C::ML, C::ML, "Malayalam"}, {C::MN, C::MN, "Mongolian"},
    {C::MO, C::MO, "Moldavian"}, {C::MR, C::MR, "Marathi"}, {C::MS, C::MS, "Malay"}, {C::MT, C::MT, "Maltese"},
    {C::MY, C::MY, "Burmese"}, {C::NA, C::NA, "Nauru"}, {C::NE, C::NE, "Nepali"}, {C::NL, C::NL, "Dutch (Standard)"},
    {C::NL_BE, C::NL_BE, "Dutch (Belgium)"}, {C::NO, C::NO, "Norwegian"}, {C::OC, C::OC, "Occitan"},
    {C::OM, C::OM, "(Afan) Oromo"}, {C::OR, C::OR, "Oriya"}, {C::PA, C::PA, "Punjabi"}, {C::PL, C::PL, "Polish"},
    {C::PS, C::PS, "Pashto, Pushto"}, {C::PT, C::PT, "Portuguese"}, {C::PT_BR, C::PT_BR, "BRazilian PT"},
    {C::QU, C::QU, "Quechua"}, {C::RM, C::RM, "Rhaeto-Romance"}, {C::RN, C::RN, "Kirundi"}, {C::RO, C::RO, "Romanian"},
    {C::RO_MO, C::RO_MO, "Romanian (Republic of Moldova)"}, {C::RU, C::RU, "Russian"},
    {C::RU_MO, C::RU_MO, "Russian (Republic of Moldova)"}, {C::RW, C::RW, "Kinyarwanda"}, {C::SA, C::SA, "Sanskrit"},
    {C::SD, C::SD, "Sindhi"}, {C::SG, C::SG, "Sangro"}, {C::SH, C::SH, "Serbo-Croatian"},
    {C::SI, C::SI, "Singhalese"}, {C::SK, C::SK, "Slovak"}, {C::SL, C::SL, "Slovenian"}, {C::SM, C::SM, "Samoan"},
    {C::SN, C::SN, "Shona"}, {C::SO, C::SO, "Somali"}, {C::SQ, C::SQ, "Albanian"}, {C::SR, C::SR, "Serbian"},
    {C::SS, C::SS, "Siswati"}, {C::ST, C::ST, "Sesotho"}, {C::SU, C::SU, "Sudanese"}, {C::SV, C::SV, "Swedish"},
    {C::SV_FI, C::SV_FI, "Swedish (finland)"}, {C::SW, C::SW, "Swahili"}, {C::TA, C::TA, "Tamil"},
    {C::TE, C::TE, "Tegulu"}, {C::TG, C::TG, "Tajik"}, {C::TH, C::TH, "Thai"}, {C::TI, C::TI, "Tigrinya"},
    {C::TK, C::TK, "Turkmen"}, {C::TL, C::TL, "Tagalog"}, {C::TN, C::TN, "Setswana"}, {C::TO, C::TO, "Tonga"},
    {C::TR, C::TR, "Turkish"}, {C::TS, C::TS, "Tsonga"}, {C::TT, C::TT, "Tatar"}, {C::TW, C::TW, "Twi"},
    {C::UG, C::UG, "Uigur"}, {C::UK, C::UK, "Ukrainian"}, {C::UR, C::UR, "Urdu"}, {C::UZ, C::UZ, "Uzbek"},
    {C::VI, C::VI, "Vietnamese"}, {C::VO, C::VO, "Volapuk"}, {C::WO, C::WO, "Wolof"}, {C::XH, C::XH, "Xhosa"},
    {C::YI, C::YI, "Yiddish"}, {C::YO, C::YO, "Yoruba"}, {C::ZA, C::ZA, "Zhuang"}, {C::ZH, C::ZH_SG, "Chinese"},
    {C::ZU, C::ZU, "Zulu"},
};

// Expands kRanges into one name per code. The fill writes without a bounds check, so the codes in
// kRanges must stay within 0 to kLanguageCodeCount - 1.
const std::array<const char*, kLanguageCodeCount>& Names() {
    // A function-local static is built once, on the first call, and later calls return the same
    // array.
    static const std::array<const char*, kLanguageCodeCount> names = [] {
        // The empty braces set each entry to null, so a code that no range covers stays null and
        // both lookups have to test for it.
        std::array<const char*, kLanguageCodeCount> out{};
        // The entry AR to AR_QA, for example, writes "Arabic" at both ends and at each value
        // between them. Where two ranges overlapped, the later one in the list would win.
        for (const Range& r : kRanges)
            for (int c = static_cast<int>(r.first); c <= static_cast<int>(r.last); ++c) out[static_cast<std::size_t>(c)] = r.name;
        return out;
    }();
    return names;
}

} // namespace

// An enum can hold a value that has no enumerator, so this goes through the int overload and its
// range check.
std::string LanguageCodeUtil::ToLanguageString(LanguageCode code) { return ToLanguageString(static_cast<int>(code)); }

std::string LanguageCodeUtil::ToLanguageString(int code) {
    // This check has to come before the cast to an unsigned index: -1 would turn into a huge index
    // instead of being refused.
    if (code < 0 || code >= kLanguageCodeCount) return "unknown";
    const char* name = Names()[static_cast<std::size_t>(code)];
    // Building a std::string from a null pointer is undefined, so a gap in the table is replaced
    // here.
    return name ? name : "unknown";
}

// The comparison is exact and case-sensitive: "Arabic" gives AR, while "arabic" is logged and
// gives EN. A variant with its own entry is found by its full name, so "Italian (Switzerland)"
// gives IT_CH.
LanguageCode LanguageCodeUtil::ToLanguageCode(const std::string& name) {
    const auto& names = Names();
    // Counting upward makes the first code of a range win over its variants. The null test stands
    // first because comparing a std::string with a null pointer is undefined.
    for (int c = 0; c < kLanguageCodeCount; ++c)
        if (names[static_cast<std::size_t>(c)] && name == names[static_cast<std::size_t>(c)]) return static_cast<LanguageCode>(c);
    // EN is also the proper answer for "English", so the log entry is the only sign that a name
    // was not found.
    engine::Logger::LogError(" not able to find language " + name);
    return LanguageCode::EN;
}

// The Localize qualifier is needed: without it the name would find this member itself and recurse
// without end.
LanguageDir LanguageCodeUtil::GetLangDir(LanguageCode code) { return Localize::GetLangDir(code); }

} // namespace QVStandardExt::Localize

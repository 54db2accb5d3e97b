#pragma once
// The fixed texts of the share picture and its message, in one place. The
// picture's file name starts with "/": the persistent data folder has no
// trailing separator, so folder + name names a file inside it.

namespace Game
{
    inline constexpr const char* kSharePictureFileName = "/SharePicture.png";
    // Printed in the picture before the run score.
    inline constexpr const char* kPictureScorePrefix = "SCORE ";
    // The heads-up display's best prefix, also printed in the picture.
    inline constexpr const char* kHudBestPrefixEnglish = "BEST ";
    inline constexpr const char* kHudBestPrefixFrench = "MEILLEUR ";
    // The message: prefix + run score + suffix, then the trailing text.
    inline constexpr const char* kShareMessagePrefixEnglish = "I scored ";
    inline constexpr const char* kShareMessageSuffixEnglish = " points without breaking the egg!";
    inline constexpr const char* kShareMessagePrefixFrench = "J'ai fait ";
    inline constexpr const char* kShareMessageSuffixFrench = " points sans casser l'oeuf !";
    inline constexpr const char* kShareTrailingText = " #EggRoad";
}

#pragma once
// Text codes of the captions the code itself picks or compares, rather than
// a table row: the video and free-claim captions of the shop items, the
// "owned" caption of code 501 (which holds no item in our table), the two buff popups' titles that earn the
// video button, the tip panel's prefix, the store's video price label and
// two garden lines.
// All are rows of the text table (docs/data.md); a comparison always reads
// the text of the code, so it follows a change of wording.
namespace FixedText {
inline constexpr const char* kWatchVideo = "fixed_watchvideo";
inline constexpr const char* kClaimFree = "fixed_claimfree";
inline constexpr const char* kOwned = "fixed_owned";
inline constexpr const char* kBuffVitaminTitle = "fixed_buffvitamin";
inline constexpr const char* kBuffTimeTitle = "fixed_bufftime";
inline constexpr const char* kVideoTotal = "fixed_videototal";
inline constexpr const char* kVideoPrice = "fixed_videoprice";
// The garden: what a soil-only place's clearing question names, and the wait
// before another video ("{0}": seconds).
inline constexpr const char* kSoil = "fixed_soil";
inline constexpr const char* kAdWait = "fixed_adwait";
// Every one of them, for the table's own check.
inline constexpr const char* kAll[] = {kWatchVideo, kClaimFree, kOwned,      kBuffVitaminTitle, kBuffTimeTitle,
                                       kVideoTotal, kVideoPrice, kSoil,       kAdWait};
}  // namespace FixedText

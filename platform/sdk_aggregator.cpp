/*
 * Answers the game's login, ad, payment, redeem-code, blocked-word and archive calls in place of a
 * store SDK, from config settings or from script calls such as AnswerPay. Handlers are not run
 * inside the call that causes a result: Later posts a message, and the handler installed at
 * delivery time gets it. Watched videos and paid orders with a payload go into a ledger file
 * before their answer is posted. They stay there until ConfirmReward or SetPropDeliveredComplete
 * removes them, or a newer request cancels the undelivered answer.
 */
#include "platform/sdk_aggregator.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/text/format.h"
#include "engine/text/text.h"

namespace platform {

namespace {

// Text the store hands back is not checked: bytes that are no UTF-8 are
// written replaced instead of failing the whole ledger.
std::string Dump(const engine::Json& json, int indent = -1) {
    return json.dump(indent, ' ', false, engine::Json::error_handler_t::replace);
}

constexpr const char* kNativeKey = "sdk.native";
constexpr const char* kVideoKey = "sdk.video";
constexpr const char* kInterKey = "sdk.inter";
constexpr const char* kLoginKey = "sdk.login";
constexpr const char* kPayKey = "sdk.pay";
constexpr const char* kHold = "hold";

// The bool exists for its initialiser, which defines the five settings and registers the factory
// that gives the engine its SdkAggregator.
[[maybe_unused]] const bool s_registered = [] {
    engine::Config::Define(kNativeKey, "allowed",
                           "the SDK fake's large native ad: allowed, or refused (it never shows)");
    engine::Config::Define(kVideoKey, "1",
                           "the SDK fake's rewarded-video answer: 1 (watched), 0 (not watched), hold "
                           "(waits for the script command sdk answer) or none (no video ready)");
    engine::Config::Define(kInterKey, "ready", "the SDK fake's interstitial: ready, or none (never ready)");
    engine::Config::Define(kLoginKey, "ok",
                           "the SDK fake's login answer: ok, fail, or hold (waits for the script command "
                           "sdk login)");
    engine::Config::Define(kPayKey, "0",
                           "the SDK fake's payment answer: 0 (paid), 1 (failed), or hold (waits for the script "
                           "command sdk pay)");
    engine::RegisterSystemFactory(900, [] { return std::make_unique<SdkAggregator>(); });
    return true;
}();

// The packaged blocked-word list; empty when it is missing.
std::string MiGanCiText() { return engine::Resources::LoadText("miganci").value_or(""); }

std::string LedgerPath() {
    return engine::Application::persistentDataPath() + "/" + SdkAggregator::kLedgerFile;
}

// EntryFrom demands the same fields per kind when reading, so the two have to change together.
engine::Json EntryJson(const SdkAggregator::OwedEntry& e) {
    engine::Json j = engine::Json::object();
    j["kind"] = e.kind;
    j["payload"] = e.payload;
    if (e.kind == "pay") {
        j["productId"] = e.productId;
        j["orderId"] = e.orderId;
    }
    return j;
}

// Nothing comes back for an unknown kind or a missing or non-string field, and ReadLedger then
// rejects the whole document. A new kind must therefore be known here before one is written.
std::optional<SdkAggregator::OwedEntry> EntryFrom(const engine::Json& j) {
    if (!j.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    SdkAggregator::OwedEntry e;
    const std::optional<std::string> kind = text("kind"), payload = text("payload");
    if (!kind || !payload || (*kind != "video" && *kind != "pay")) return std::nullopt;
    e.kind = *kind;
    e.payload = *payload;
    if (e.kind == "pay") {
        const std::optional<std::string> product = text("productId"), order = text("orderId");
        if (!product || !order) return std::nullopt;
        e.productId = *product;
        e.orderId = *order;
    }
    return e;
}

}  // namespace

// ---- the fake's state ------------------------------------------------------------

struct SdkAggregator::State {
    // The slots start empty, so each delivery tests its handler before calling it.
    VideoResult video;
    PayResult pay;
    GiftResult gift;
    TextResult resource, archive;
    BlockedWordResult blocked;
    std::map<SignalKind, Signal> signals;

    // A placement's answer is delivered only while its serial is the latest:
    // a newer placement cancels it, even once posted.
    struct VideoPlacement {
        // Real serials start at 1, as they come from ++serials; 0 means no placement.
        uint64_t serial = 0;
        std::string payload;
        bool held = false;        // waits for Answer
        bool posted = false;      // answered, not delivered yet
        bool owedWritten = false; // its answer went into the ledger
    } videoPlacement;
    // Goes through the same stages as a video placement. orderId is filled in when the answer is
    // posted and is the key for taking the ledger entry back.
    struct PayRequest {
        uint64_t serial = 0;
        std::string productId, payload, orderId;
        bool held = false, posted = false, owedWritten = false;
    } payRequest;
    // Shared by videos and payments and only counted up, so a queued message for a replaced
    // request cannot match its successor.
    uint64_t serials = 0;
    bool loginHeld = false;

    struct LastVideo { std::string code, payload; };
    struct LastPay { int code = 0; std::string productId, orderId, payload; };
    // The answers delivered last, kept for ReplayVideo and ReplayPay.
    std::optional<LastVideo> lastVideo;
    std::optional<LastPay> lastPay;

    // Archive text by version, in memory only: it does not outlive this object.
    std::map<std::string, std::string> archives;

    // Set by the first LoadLedger even if the file is missing or damaged, so the file is read at
    // most once.
    bool ledgerLoaded = false;
    std::vector<OwedEntry> owed;
    int64_t nextOrder = 1;
};

SdkAggregator::SdkAggregator() : m(std::make_unique<State>()) {}
// Defined here because State is complete only in this file, and unique_ptr cannot delete an
// incomplete type.
SdkAggregator::~SdkAggregator() = default;

SdkAggregator* SdkAggregator::Current() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->system<SdkAggregator>() : nullptr;
}

// ---- result slots ------------------------------------------------------------------

void SdkAggregator::SetVideoHandler(VideoResult handler) { m->video = std::move(handler); }
void SdkAggregator::SetPayHandler(PayResult handler) { m->pay = std::move(handler); }
void SdkAggregator::SetGiftHandler(GiftResult handler) { m->gift = std::move(handler); }
void SdkAggregator::SetResourceHandler(TextResult handler) { m->resource = std::move(handler); }
void SdkAggregator::SetArchiveHandler(TextResult handler) { m->archive = std::move(handler); }
void SdkAggregator::SetBlockedWordHandler(BlockedWordResult handler) { m->blocked = std::move(handler); }
void SdkAggregator::SetSignalHandler(SignalKind kind, Signal handler) { m->signals[kind] = std::move(handler); }

namespace {
// Runs `deliver` on the running fake a frame later; nothing when the engine
// (and its fake) is gone by then.
void Later(std::function<void(SdkAggregator&)> deliver) {
    // The fake is looked up when the message runs instead of being captured, so the message holds
    // no pointer that could dangle.
    engine::Engine::Current().PostMessage([deliver = std::move(deliver)] {
        if (SdkAggregator* sdk = SdkAggregator::Current()) deliver(*sdk);
    });
}
}  // namespace

void SdkAggregator::PostSignal(SignalKind kind, bool logsIn) {
    Later([kind, logsIn](SdkAggregator& sdk) {
        if (logsIn) sdk.m_loggedIn = true;  // the receiver sets its flag before the handler hears of it
        auto it = sdk.m->signals.find(kind);
        if (it != sdk.m->signals.end() && it->second) {
            Signal handler = it->second;  // the handler may install another
            handler();
        }
    });
}

// ---- login ---------------------------------------------------------------------------

void SdkAggregator::Login() {
    Record("Login");
    const std::string answer = engine::Config::Get(kLoginKey);
    if (answer == kHold) {
        m->loginHeld = true;
        return;
    }
    // Any value other than "fail" and "hold" logs in, an unknown one included.
    AnswerLogin(answer != "fail");
}

// The signal is posted even if no login was held, so a script can raise one at any time; the
// result tells whether one was waiting.
bool SdkAggregator::AnswerLogin(bool ok) {
    const bool wasHeld = m->loginHeld;
    m->loginHeld = false;
    PostSignal(ok ? SignalKind::LoginSuccess : SignalKind::LoginFailure, ok);
    return wasHeld;
}

void SdkAggregator::Logout() {
    Record("Logout");
    // Drops within the call, whereas a login raises the flag only when its signal is delivered.
    m_loggedIn = false;
    PostSignal(SignalKind::Logout);
}

void SdkAggregator::SwitchAccount() {
    Record("switchAccount");
    m_loggedIn = false;
    PostSignal(SignalKind::SwitchAccount);
}

// ---- readiness -------------------------------------------------------------------------

// A readiness flag as a setting says it, recorded under the facade's name.
bool SdkAggregator::Ready(const char* call, const char* setting, const char* notReady) {
    // Only the `notReady` word counts as not ready: with the video setting at "0" or "hold" a
    // video is still reported as ready, as it can be shown and then go unwatched or unanswered.
    const bool ready = engine::Config::Get(setting) != notReady;
    Record(call, {ready ? "true" : "false"});
    return ready;
}

bool SdkAggregator::IsInterReady() { return Ready("IsInterFlag", kInterKey, "none"); }
bool SdkAggregator::IsVideoReady() { return Ready("IsVideoFlag", kVideoKey, "none"); }
bool SdkAggregator::IsHiddenVideoReady() { return Ready("IsHiddenVideoFlag", kVideoKey, "none"); }
bool SdkAggregator::IsBigNativeReady() { return Ready("IsBigNativeReady", kNativeKey, "refused"); }

// ---- ads -----------------------------------------------------------------------------------

void SdkAggregator::ShowInters() { Record("ShowInters"); }

void SdkAggregator::ShowRewardVideo(const std::string& payload) {
    Record("ShowReward", {payload});
    PlaceVideo(payload);
}

void SdkAggregator::ShowHiddenVideo(const std::string& payload) {
    Record("ShowHiddenVideo", {payload});
    PlaceVideo(payload);
}

// Replaces the previous placement. "hold" leaves the new one waiting for Answer, "none" leaves it
// neither held nor posted, so that Answer returns false, and any other setting is posted as the
// answer code at once.
void SdkAggregator::PlaceVideo(const std::string& payload) {
    // Has to come before the reset, which would lose the payload needed to find the old ledger
    // entry.
    CancelVideo();
    State::VideoPlacement& p = m->videoPlacement;
    p = {};
    p.serial = ++m->serials;
    p.payload = payload;
    const std::string answer = engine::Config::Get(kVideoKey);
    if (answer == "none") {
        engine::Debug::LogWarning("SDK fake: no rewarded video is ready; the placement gets no answer");
        return;
    }
    p.held = true;
    if (answer != kHold) PostVideoAnswer(answer);
}

// The unanswered placement (held, or answered and not delivered yet) never
// gets its answer; what it put in the ledger goes, as it was never handed out.
void SdkAggregator::CancelVideo() {
    State::VideoPlacement& p = m->videoPlacement;
    // A held placement has written nothing yet and a delivered one has been reset, so only an
    // answer still in the queue gets here.
    if (p.posted && p.owedWritten) Forget("video", p.payload);
    p = {};
}

// Without a held placement nothing is posted or recorded, so an answer cannot be given twice.
bool SdkAggregator::Answer(const std::string& code) {
    if (!m->videoPlacement.held) return false;
    Record("Answer", {code});
    PostVideoAnswer(code);
    return true;
}

// The ledger learns of a watched video before the game can hear of it.
void SdkAggregator::PostVideoAnswer(const std::string& code) {
    State::VideoPlacement& p = m->videoPlacement;
    p.held = false;
    p.posted = true;
    // ConfirmReward finds a video by its payload, so one without a payload could not be confirmed
    // and is not owed.
    if (code == "1" && !p.payload.empty()) {
        Owe({"video", p.payload, "", ""});
        p.owedWritten = true;
    }
    // The message carries its own copies, as the placement may change before it runs. If placement
    // 1 is posted and placement 2 then starts, the message for 1 finds serial 2 and delivers
    // nothing.
    Later([serial = p.serial, code, payload = p.payload](SdkAggregator& sdk) {
        State::VideoPlacement& now = sdk.m->videoPlacement;
        if (now.serial != serial || !now.posted) return;  // cancelled by a newer placement
        // Reset before the handler runs: a handler may place the next video at once, and a later
        // reset would wipe that placement.
        now = {};
        sdk.DeliverVideo(code, payload);
    });
}

bool SdkAggregator::IsVideoWaiting() const { return m->videoPlacement.held; }

void SdkAggregator::DeliverVideo(const std::string& code, const std::string& payload) {
    m->lastVideo = State::LastVideo{code, payload};
    // The handler is copied out of its slot first, so it can install another one while it runs.
    if (VideoResult handler = m->video) handler(code, payload);
}

bool SdkAggregator::ReplayVideo() {
    if (!m->lastVideo) return false;
    Record("ReplayVideo");
    // Goes straight to the handler with the code and payload of the last delivery, adding no
    // placement and no ledger entry, so the game hears the same answer again.
    Later([last = *m->lastVideo](SdkAggregator& sdk) {
        if (VideoResult handler = sdk.m->video) handler(last.code, last.payload);
    });
    return true;
}

void SdkAggregator::ShowBigNative() {
    Record("ShowBigNative");
    m_nativeShown = true;
}

void SdkAggregator::HideBigNative() {
    Record("HideBigNative");
    m_nativeShown = false;
}

void SdkAggregator::ShowBanner(const std::string& message) { Record("ShowBanner", {message}); }
void SdkAggregator::HideBanner() { Record("HidenBanner"); }
void SdkAggregator::ShowSplash() { Record("ShowSplash"); }

// ---- payments ------------------------------------------------------------------------------

void SdkAggregator::Pay(int price, const std::string& productId, const std::string& productName,
                        const std::string& desc, const std::string& payload) {
    (void)productName;
    (void)desc;
    Record("Pay", {std::to_string(price), productId, payload});
    State::PayRequest& r = m->payRequest;
    // The older payment was answered but not delivered. Its entry goes, found by order id, and its
    // queued message will fail the serial check.
    if (r.posted && r.owedWritten) Forget("pay", r.orderId);
    r = {};
    r.serial = ++m->serials;
    r.productId = productId;
    r.payload = payload;
    // Set even when the answer follows at once, because PostPayAnswer takes a request that is not
    // held for a stray answer.
    r.held = true;
    const std::string answer = engine::Config::Get(kPayKey);
    if (answer == kHold) return;
    // Any setting but "0" and "hold" becomes code 1. The empty ids make PostPayAnswer use the
    // requested product and a new order id.
    PostPayAnswer(answer == "0" ? 0 : 1, "", "");
}

bool SdkAggregator::AnswerPay(int code, const std::string& productId, const std::string& orderId) {
    Record("AnswerPay", {std::to_string(code), productId, orderId});
    return PostPayAnswer(code, productId, orderId);
}

// As with videos, a paid order is in the ledger before its answer is posted.
bool SdkAggregator::PostPayAnswer(int code, const std::string& productId, const std::string& orderId) {
    State::PayRequest& r = m->payRequest;
    const bool wasHeld = r.held;
    State::LastPay answer;
    answer.code = code;
    // A given product id wins. An empty one is filled from the request if that was held, and stays
    // empty for a stray answer.
    answer.productId = !productId.empty() || !wasHeld ? productId : r.productId;
    // A failed payment without an order id also takes a new one and so uses up a number.
    answer.orderId = orderId.empty() ? NewOrderId() : orderId;
    answer.payload = wasHeld ? r.payload : "";  // a stray answer carries none
    // 0 marks a stray answer, which has no request to be checked against and so is not cancelled
    // by a newer payment.
    uint64_t serial = 0;
    if (wasHeld) {
        r.held = false;
        r.posted = true;
        // Pay needs this to remove the ledger entry if a newer payment arrives before delivery.
        r.orderId = answer.orderId;
        serial = r.serial;
    }
    // A stray answer has no payload, so it is delivered but not owed, even with code 0.
    if (code == 0 && !answer.payload.empty()) {
        Owe({"pay", answer.payload, answer.productId, answer.orderId});
        if (wasHeld) r.owedWritten = true;
    }
    Later([serial, answer](SdkAggregator& sdk) {
        if (serial != 0) {
            State::PayRequest& now = sdk.m->payRequest;
            if (now.serial != serial || !now.posted) return;  // cancelled by a newer payment
            // Cleared before DeliverPay, so that a handler can start the next payment without
            // losing it.
            now = {};
        }
        sdk.DeliverPay(answer.code, answer.productId, answer.orderId, answer.payload);
    });
    return wasHeld;
}

bool SdkAggregator::IsPayWaiting() const { return m->payRequest.held; }

void SdkAggregator::DeliverPay(int code, const std::string& productId, const std::string& orderId,
                               const std::string& payload) {
    m->lastPay = State::LastPay{code, productId, orderId, payload};
    if (PayResult handler = m->pay) handler(code, productId, orderId, payload);
}

bool SdkAggregator::ReplayPay() {
    if (!m->lastPay) return false;
    Record("ReplayPay");
    Later([last = *m->lastPay](SdkAggregator& sdk) {
        if (PayResult handler = sdk.m->pay) handler(last.code, last.productId, last.orderId, last.payload);
    });
    return true;
}

void SdkAggregator::SetPropDeliveredComplete(const std::string& orderId) {
    Record("SetPropDeliveredComplete", {orderId});
    // Until this call QueryOwed keeps listing the order, in later runs too once the ledger has
    // been written, so the game can still hand out what was paid for.
    Forget("pay", orderId);
}

void SdkAggregator::ConfirmReward(const std::string& payload) {
    Record("ConfirmReward", {payload});
    Forget("video", payload);
}

std::vector<SdkAggregator::OwedEntry> SdkAggregator::QueryOwed() {
    Record("QueryOwed");
    LoadLedger();
    // Returned as a copy, so the caller can confirm entries while looping over the result.
    return m->owed;
}

// Not recorded, unlike QueryOwed, so looking at the ledger leaves the list of calls as it was.
std::string SdkAggregator::LedgerJson() const {
    LoadLedger();
    return Dump(LedgerDocument());
}

// ---- the ledger ------------------------------------------------------------------------------

engine::Json SdkAggregator::LedgerDocument() const {
    engine::Json doc = engine::Json::object();
    doc["nextOrder"] = m->nextOrder;
    engine::Json owed = engine::Json::array();
    for (const OwedEntry& e : m->owed) owed.push_back(EntryJson(e));
    doc["owed"] = std::move(owed);
    return doc;
}

void SdkAggregator::LoadLedger() const {
    if (m->ledgerLoaded) return;
    // Set before the reading, so a damaged file is dealt with once and the empty ledger below then
    // stays in force.
    m->ledgerLoaded = true;
    const std::string path = LedgerPath();
    if (!engine::files::Exists(path)) return;
    const std::optional<std::string> text = engine::files::ReadAll(path);
    if (text && ReadLedger(*text)) return;
    m->owed.clear();
    m->nextOrder = 1;
    // Moved aside now because the next WriteLedger writes to the same path.
    const std::string aside = engine::files::DamagedCopyPath(path);
    const bool moved = engine::files::Rename(path, aside);
    engine::Debug::LogWarning("SDK fake: the ledger " + path + " does not read; " +
                              (moved ? "kept as " + aside : std::string("it could not be moved aside")) +
                              ", starting an empty one");
}

bool SdkAggregator::ReadLedger(const std::string& text) const {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    const engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto next = doc.find("nextOrder");
    auto owed = doc.find("owed");
    if (next == doc.end() || !next->is_number_integer() || owed == doc.end() || !owed->is_array()) return false;
    // Gathered apart and moved in at the end, so one bad entry rejects the document without
    // leaving half of it in m->owed.
    std::vector<OwedEntry> entries;
    for (const engine::Json& j : *owed) {
        std::optional<OwedEntry> e = EntryFrom(j);
        if (!e) return false;
        entries.push_back(std::move(*e));
    }
    m->owed = std::move(entries);
    // Never below 1: a stored -5 becomes 1, a stored 7 stays 7.
    m->nextOrder = std::max<int64_t>(1, next->get<int64_t>());
    return true;
}

void SdkAggregator::WriteLedger() {
    std::string error;
    // A failed write is only logged. The entries remain in memory, and the next change writes the
    // whole document again.
    if (!engine::files::WriteAllAtomic(LedgerPath(), Dump(LedgerDocument(), 2), &error))
        engine::Debug::LogError("SDK fake: the ledger could not be written: " + error);
}

void SdkAggregator::Owe(OwedEntry entry) {
    // Without loading first, the write below would replace the entries of earlier runs with this
    // one alone.
    LoadLedger();
    m->owed.push_back(std::move(entry));
    WriteLedger();
}

void SdkAggregator::Forget(const std::string& kind, const std::string& key) {
    LoadLedger();
    const auto before = m->owed.size();
    std::erase_if(m->owed, [&](const OwedEntry& e) {
        // A payment is matched by its order id; a video has none, so its payload is the key.
        return e.kind == kind && (kind == "pay" ? e.orderId == key : e.payload == key);
    });
    // A key that matches nothing, such as one confirmed before, leaves the file alone.
    if (m->owed.size() != before) WriteLedger();
}

std::string SdkAggregator::NewOrderId() {
    LoadLedger();
    // With nextOrder at 7 this gives "order-7" and leaves 8 to be stored.
    const std::string id = "order-" + std::to_string(m->nextOrder++);
    WriteLedger();  // so no later run hands out the same id
    return id;
}

// ---- redeem codes ----------------------------------------------------------------------------

void SdkAggregator::GetGift(const std::string& code) {
    (void)code;  // the fake checks no code, and a code is never recorded
    Record("GetGift");
    // No answer is posted from here; the flag stays up until AnswerGift clears it.
    m_giftPending = true;
}

// Delivers whether or not a code was sent in; the result tells which it was.
bool SdkAggregator::AnswerGift(const std::string& number, const std::string& type, const std::string& message) {
    const bool wasPending = m_giftPending;
    m_giftPending = false;
    Record("AnswerGift", {number, type, message});
    Later([number, type, message](SdkAggregator& sdk) {
        if (GiftResult handler = sdk.m->gift) handler(number, type, message);
    });
    return wasPending;
}

// ---- the rest ----------------------------------------------------------------------------------

std::string SdkAggregator::GetMiGanCi() {
    Record("GetMiGanCi");
    return MiGanCiText();
}

void SdkAggregator::GetBlockedWords(const std::string& text) {
    Record("getBlockedWords", {text});
    const std::string list = MiGanCiText();
    const std::vector<std::string> lines = engine::Split(list, "\r\n");
    // The text is compared with whole entries of the list, so a blocked word inside a longer
    // sentence is not found. A missing list finds nothing.
    const bool found = !list.empty() && std::find(lines.begin(), lines.end(), text) != lines.end();
    Later([found](SdkAggregator& sdk) {
        if (BlockedWordResult handler = sdk.m->blocked) handler(true, found);
    });
}

void SdkAggregator::QueryGameDate(const std::string& text) {
    Record("QueryGameDate", {text});
    Later([](SdkAggregator& sdk) {
        // The answer is an empty JSON object whatever was asked.
        if (TextResult handler = sdk.m->resource) handler("{}");
    });
}

void SdkAggregator::PostArchive(const std::string& archive) {
    // Built as JSON and then dumped, so quotes and line breaks inside the archive are escaped.
    engine::Json answer = engine::Json::object();
    answer["code"] = 0;
    answer["gameArchive"] = archive;
    Later([text = Dump(answer)](SdkAggregator& sdk) {
        if (TextResult handler = sdk.m->archive) handler(text);
    });
}

void SdkAggregator::SetGameArchive(const std::string& version, const std::string& archive) {
    // Only the version is recorded, not the archive's content.
    Record("setGameArchive", {version});
    m->archives[version] = archive;
    PostArchive(archive);
}

void SdkAggregator::GetGameArchive(const std::string& version) {
    Record("getGameArchive", {version});
    auto it = m->archives.find(version);
    // An unknown version is answered like an empty archive, with code 0 and no error.
    PostArchive(it == m->archives.end() ? std::string() : it->second);
}

void SdkAggregator::ClearGameArchive(const std::string& version) {
    Record("ClearGameArchive", {version});
    m->archives.erase(version);
    PostArchive("");
}

void SdkAggregator::UmCustomEvent(const std::string& event) { Record("UmCustomEvent", {event}); }
void SdkAggregator::UmCustomEvents(const std::string& key, const std::string& value) {
    Record("UmCustomEvents", {key, value});
}
int SdkAggregator::RequestChannelValue() {
    Record("requestChannelValue");
    return 0;
}
void SdkAggregator::ShowFloatIcon(float x, float y) {
    Record("ShowFloatIcon", {engine::ToText(x), engine::ToText(y)});
}
void SdkAggregator::SetReportEvent(const std::string& text) { Record("setReportEvent", {text}); }
void SdkAggregator::SelectMutualPush(int style) { Record("SelectmutualPush", {std::to_string(style)}); }
// The property may carry the account's id: recorded without it.
void SdkAggregator::SetUserProperty(const std::string& text) {
    (void)text;
    Record("setUserProperty");
}
void SdkAggregator::Exit() { Record("Exit"); }

// `name` is the recorded name, which can differ from the method's: GetBlockedWords counts as
// "getBlockedWords" and HideBanner as "HidenBanner".
int SdkAggregator::CountOf(const std::string& name) const {
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.name == name; }));
}

void SdkAggregator::Record(std::string name, std::vector<std::string> args) {
    // The frame number is stored with each call, so a reader of m_calls can tell which calls fell
    // in the same frame.
    m_calls.push_back({std::move(name), std::move(args), engine::Time::frameCount()});
}

}  // namespace platform

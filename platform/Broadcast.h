#pragma once
// Named notices that programs send to every other program of the desktop session ("a template
// has been opened", "printing is done", "conversion is done"). Each notice is a D-Bus signal on
// the session bus, without arguments, whose member name is the notice name:
//
//   path "/org/stikora/Broadcast", interface "org.stikora.Broadcast", member e.g. "KOV_Done_Printing"
//
// An outside program sends one with
//   dbus-send --session --type=signal /org/stikora/Broadcast org.stikora.Broadcast.KOV2_Done_Converting
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace sk {

namespace broadcast {
inline constexpr const char* kPath = "/org/stikora/Broadcast";
inline constexpr const char* kInterface = "org.stikora.Broadcast";

inline constexpr const char* kDonePrinting = "KOV_Done_Printing";
inline constexpr const char* kDoneLoadingTemplate = "KOV_Done_LoadingTemplate";
inline constexpr const char* kDoneConverting = "KOV2_Done_Converting";
} // namespace broadcast

// Sends notice `name` on the session bus. False when there is no session bus or the name is
// not a valid signal name; programs carry on without the notice then.
bool SendBroadcast(const QString& name);

// Listens for one notice from the moment it is constructed, so a notice that arrives between
// starting another program and waiting is not missed.
class BroadcastListener {
public:
    explicit BroadcastListener(const QString& name);
    ~BroadcastListener();
    BroadcastListener(const BroadcastListener&) = delete;
    BroadcastListener& operator=(const BroadcastListener&) = delete;

    // False when the session bus cannot be reached (nothing will ever arrive).
    bool listening() const;
    // Number of notices received so far.
    int received() const;
    // Runs the event loop until a notice has arrived (true), `limit` has passed or
    // `giveUp` (checked every 100 ms) says to stop (false).
    bool wait(std::chrono::milliseconds limit, const std::function<bool()>& giveUp = {});

private:
    class Receiver;
    std::unique_ptr<Receiver> receiver_;
};

} // namespace sk

#pragma once
// The app's environment settings: the design size of the app space, the letter-box direction the system
// manager keeps up to date, and the environment selectors (region, build kind, servers) with their
// defaults. Static, like the rest of the framework's settings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace BaseSystem {

class AppEnv {
public:
    enum class LetterBoxDirection : int32_t { TopBottom = 0, LeftRight = 1, Count = 2 };
    enum class RegionType : int32_t { Japan = 0, Count = 1 };
    enum class BuildType : int32_t { Production = 0, Develop = 1, Count = 2 };
    enum class ActionServerType : int32_t { name = 0, Count = 1 };
    enum class FileServerType : int32_t { name = 0, Count = 1 };
    enum class PaymentServerType : int32_t { name = 0, Count = 1 };
    enum class PelicanConnectTargetType : int32_t {
        develop = 0,
        preview = 1,
        server_private = 2,
        release = 3,
        Count = 4
    };

    static constexpr int64_t BuildTime = 1492080904;
    /// Width and height of the app space (the design resolution), in app units.
    static constexpr float BaseWidth = 1184.0f;
    static constexpr float BaseHeight = 792.0f;

    /// Which bars the screen shows around the app space; written by the system manager on each screen
    /// update, TopBottom before the first.
    static inline LetterBoxDirection letterBoxDirection = LetterBoxDirection::TopBottom;

    static RegionType Region() { return mRegion; }
    static void SetRegion(RegionType value) { mRegion = value; }
    static BuildType Build() { return mBuild; }
    static void SetBuild(BuildType value) { mBuild = value; }
    static ActionServerType actionServerType() { return mActionServerType; }
    static void SetActionServerType(ActionServerType value) { mActionServerType = value; }
    static FileServerType fileServerType() { return mFileServerType; }
    static void SetFileServerType(FileServerType value) { mFileServerType = value; }
    static PaymentServerType paymentServerType() { return mPaymentServerType; }
    static void SetPaymentServerType(PaymentServerType value) { mPaymentServerType = value; }
    static PelicanConnectTargetType PelicanConnectTarget() { return mPelicanConnectTargetType; }
    static void SetPelicanConnectTarget(PelicanConnectTargetType value) { mPelicanConnectTargetType = value; }

    /// Server addresses, indexed by the matching selector's value (placeholders: no server is used).
    static inline std::array<std::string, size_t(ActionServerType::Count)> actionServerUrl{"url"};
    static inline std::array<std::string, size_t(FileServerType::Count)> fileServerUrl{"url"};
    static inline std::array<std::string, size_t(PaymentServerType::Count)> paymentServerUrl{"url"};
    /// The names of the connect targets, indexed by PelicanConnectTargetType.
    static constexpr std::array<std::string_view, size_t(PelicanConnectTargetType::Count)> pelicanConnectTargetType{
        "develop", "preview", "server_private", "release"};

    /// The URL / name for the current selector values; "" for a selector outside its table.
    static std::string_view ActionServerUrl();
    static std::string_view FileServerUrl();
    static std::string_view PaymentServerUrl();
    static std::string_view PelicanConnectTargetName();

private:
    static inline RegionType mRegion = RegionType::Japan;
    static inline BuildType mBuild = BuildType::Develop;
    static inline ActionServerType mActionServerType = ActionServerType::name;
    static inline FileServerType mFileServerType = FileServerType::name;
    static inline PaymentServerType mPaymentServerType = PaymentServerType::name;
    static inline PelicanConnectTargetType mPelicanConnectTargetType = PelicanConnectTargetType::develop;
};

}  // namespace BaseSystem

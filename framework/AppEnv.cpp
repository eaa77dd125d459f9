#include "framework/AppEnv.h"

namespace BaseSystem {
namespace {

// a selector set from outside may hold any 32-bit value; the tables only cover the named ones
template <class Table, class Enum>
std::string_view Pick(const Table& table, Enum selector) {
    const auto i = static_cast<int64_t>(selector);
    if (i < 0 || i >= int64_t(table.size())) return {};
    return table[size_t(i)];
}

}  // namespace

std::string_view AppEnv::ActionServerUrl() {
    return Pick(actionServerUrl, mActionServerType);
}
std::string_view AppEnv::FileServerUrl() {
    return Pick(fileServerUrl, mFileServerType);
}
std::string_view AppEnv::PaymentServerUrl() {
    return Pick(paymentServerUrl, mPaymentServerType);
}
std::string_view AppEnv::PelicanConnectTargetName() {
    return Pick(pelicanConnectTargetType, mPelicanConnectTargetType);
}

}  // namespace BaseSystem

#pragma once
#include <string>

#include "Scripts/GameInitializer/InternetConnection.h"

namespace TestSupport {

// A connection check that answers at once, online or not.
struct InstantProbe : Vordane::ConnectionProbe {
    bool online;
    explicit InstantProbe(bool isOnline) : online(isOnline) {}
    void Start(const std::string&) override {}
    bool IsDone() const override { return true; }
    bool Succeeded() const override { return online; }
    std::string Error() const override { return online ? "" : "no network"; }
};

} // namespace TestSupport

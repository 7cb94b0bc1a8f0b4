#pragma once
// Every platform service that the book calls, from one place. The host fills it
// with the real back ends (PlatformServices); tests with fakes (FakeServices).

#include <filesystem>
#include <memory>

namespace zv::services {

class ApplicationExit;
class Clipboard;
class Clock;
class FileReader;
class OverlayLoading;
class StoreConnectionFactory;

struct Services {
    StoreConnectionFactory& store;
    FileReader& files;
    OverlayLoading& overlays;
    Clipboard& clipboard;
    Clock& clock;
    ApplicationExit& exit;
    std::filesystem::path dataFolder;  // the private storage folder
    std::filesystem::path driveRoot;   // what "C:\" names
};

// The one rule of the services' lifetime (src/services/README.md, "Ownership"): the session owns
// them, and everything of the book holds them weakly, as a part of that owner.
template <class Service, class Owner>
std::weak_ptr<Service> heldBy(const std::shared_ptr<Owner>& owner, Service& service) {
    return std::shared_ptr<Service>(owner, &service);
}

}  // namespace zv::services

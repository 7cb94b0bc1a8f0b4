#pragma once
// Every platform service that the book calls, from one place. The host fills it
// with the real back ends (PlatformServices); tests with fakes (FakeServices).

#include <filesystem>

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

}  // namespace zv::services

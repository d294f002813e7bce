#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionPortAirPlay = "AirPlay";
inline constexpr const char* AVAudioSessionPortBuiltInSpeaker = "Speaker";

struct AVAudioSessionPortDescription {
    std::string portType;
    std::string portName;
};

struct AVAudioSessionRouteDescription {
    std::vector<AVAudioSessionPortDescription> outputs;
};

// An AirPlay receiver in reach; one that is not `videoCapable` is a speaker (sound only).
struct AVAudioSessionAirPlayDevice {
    std::string name;
    bool videoCapable = true;
};

// The app's audio session: its category and the route sound (and, for AirPlay, video) takes.
// The route is simulated: the host and tests connect and disconnect an AirPlay receiver, which
// also updates every route button (MPVolumeView) and tells each that its route changed.
class AVAudioSession {
  public:
    static AVAudioSession& sharedInstance();

    const std::string& category() const { return category_; }
    // Answers whether the category is one the session knows.
    bool setCategory(const std::string& category);

    const AVAudioSessionRouteDescription& currentRoute() const { return route_; }

    // The system side. `videoCapable` NO is a speaker: sound only. Moving from one AirPlay
    // device to another passes through the device's own output, so route buttons hear both.
    void connectAirPlay(const std::string& name, bool videoCapable);
    void disconnectAirPlay();
    // The network's side: the AirPlay devices in reach, which the route picker lists.
    void addAirPlayDevice(AVAudioSessionAirPlayDevice device);
    const std::vector<AVAudioSessionAirPlayDevice>& airPlayDevices() const { return devices_; }
    // Connects the device in reach of that name; false when there is none.
    bool connectAirPlayDeviceNamed(const std::string& name);
    // The AirPlay output's name while one is the route.
    std::optional<std::string> airPlayDeviceName() const;
    bool isAirPlayActive() const { return airPlay_; }
    bool isAirPlayVideoActive() const { return airPlay_ && airPlayVideo_; }

  private:
    std::string category_ = AVAudioSessionCategoryAmbient;
    AVAudioSessionRouteDescription route_{{{AVAudioSessionPortBuiltInSpeaker, "Speaker"}}};
    bool airPlay_ = false;
    bool airPlayVideo_ = false;
    std::vector<AVAudioSessionAirPlayDevice> devices_;
};

#pragma once

#include <string>
#include <vector>

#include "sim/HostSession.h"

namespace lumora::sim {

// The cast receiver on the host's network: our receiver application on one device ("Living
// Room TV"), playing the embedded devserver's media; and the AirPlay devices in reach ("Bedroom
// TV", and "Kitchen Speaker", sound only). Set up before the app launches.
void installCastReceiver(lumora::devserver::DevServer& server);

// Each receiver's state: device, session, phase, position.
std::vector<std::string> castReceiverStates();
// One line per receiver for the tree.
std::string describeCastReceivers();

// `cast NAME|off|end|fail`, `airplay [NAME|off]`, `lockscreen`,
// `remote play|pause|toggle|skip-forward|skip-back`.
void castCommand(HostSession& session, const std::string& argument, CommandDone done);
void airPlayCommand(HostSession& session, const std::string& argument, CommandDone done);
void lockScreenCommand(HostSession& session, const std::string& argument, CommandDone done);
void remoteCommand(HostSession& session, const std::string& argument, CommandDone done);

}  // namespace lumora::sim

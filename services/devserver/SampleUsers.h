#pragma once

#include <filesystem>

#include "services/devserver/IdentityApi.h"

namespace lumora::devserver {

// The fixtures' sample users ("users.json": [{"password": ..., "profile": {"email": ...,
// "firstName": ..., "lastName": ..., "birthYear": ...}}, ...]), for people and scripts to sign in
// with; a user's optional "social" ({"provider": ..., "providerUID": ...}) is a social identity
// that signs in to that account. Throws DevServerError when the file can't be read or holds
// anything else.
namespace SampleUsers {
void add(IdentityApi& identity, const std::filesystem::path& fixturesDirectory);
}

}  // namespace lumora::devserver

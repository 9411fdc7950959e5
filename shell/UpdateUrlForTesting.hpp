#ifndef LUMRA_UPDATEURLFORTESTING_HPP
#define LUMRA_UPDATEURLFORTESTING_HPP

// FOR TESTS ONLY. Nothing in the add-on calls this; it lets a test point the update check of a library load
// at a server of its own. The add-on exports nothing but its two table-exchange functions, so only code
// linked together with the add-on's objects (the test programs) can reach it, never a host or a scene.

#include <string>

// Makes CheckForUpdate ask `url` instead of the build's update service. Only an "http" or "https" URL on the
// loopback address 127.0.0.1 is taken; anything else is refused (answers false) and changes nothing. An
// empty text restores the build's address.
bool SetUpdateUrlForTesting(const std::string& url);

#endif

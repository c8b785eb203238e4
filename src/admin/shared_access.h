#pragma once
// An installation that several accounts of a machine use (/srv/mirantex):
// the program rewrites files in dados and on drive C at every start, so the
// accounts of one group must be able to write there whoever made the
// installation.
#include <iosfwd>
#include <string>
#include <sys/types.h>

namespace admin {

// The group's id; AdminError when the system knows no such group.
gid_t GroupNamed(const std::string& name);

// Gives the installation folder and everything in it to the group: folders
// group-writable with the set-group-ID bit (files made later keep the
// group), files group-readable and -writable. The files the program
// rewrites by truncating them (the supplier list, the Manual window's
// geometry) are created first, so that they carry these rights too.
// driveC is the installation's drive C folder. Throws AdminError naming the
// path that could not be changed.
void ShareWithGroup(const std::string& folder, const std::string& driveC, gid_t groupId, std::ostream& out);

}  // namespace admin

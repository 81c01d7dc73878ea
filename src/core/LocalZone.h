#pragma once

// Local times for many files at once.
namespace LocalZone {

// Without TZ, the C library looks at /etc/localtime again for every local time it makes
// (a stat of the file each time, and Qt asks for several a date): three dates a file cost
// more than reading the file's own facts. Naming that same file once, before anything reads
// the zone, keeps the zone and drops the lookups. A TZ the user set is left as it is. The
// price: a change of the system's zone while the program runs shows after a restart.
void readOncePerRun();

} // namespace LocalZone

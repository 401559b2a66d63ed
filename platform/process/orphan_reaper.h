#pragma once

// A child subreaper gets back the orphans of its children's trees and must collect them when they
// end, or their zombies pile up. It must never take the exit of a child it started itself: that
// exit belongs to whoever waits on the child (a ChildProcess through its pidfd, or a waitpid on
// its id). Its own children are known apart from orphans by their group and session: a started
// child leads a group of its own in this process's session, or stays in this process's group.
// An orphan that only made a group of its own in this session therefore looks like a started
// child and is left alone.
namespace zephrakon::platform {

// Reaps the ended children of this process that came back to it as orphans: those in a group
// that is neither their own nor this process's, and those that made a session of their own.
// Answers how many were reaped. Any thread; never waits.
int reap_orphan_zombies();

// Kills the orphans of the same kinds that still run, waits up to 2 s for them, and reaps them.
void end_orphans();

}  // namespace zephrakon::platform

#pragma once
// The sub-commands of the `hall` executable. Each takes the arguments after its own name
// (argv[0] is the sub-command) and returns the process exit code.

int RunPlayer(int argc, char** argv);
int RunPack(int argc, char** argv);

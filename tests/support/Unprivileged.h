#pragma once
// Runs a piece of a test in a child process without the privileges that let root write
// where the file modes say no, so that a read-only folder is read-only in CI too.
#include <functional>
#include <string>

// Forks; the child drops every capability, runs `body` and hands back what it returns
// (empty for success). A child that dies reports how.
std::string RunWithoutPrivileges(const std::function<std::string()>& body);

#pragma once
// How long this process has been running, from the kernel's record of its start (so the dynamic
// loader and static set-up count too). Linux; 0 where that record cannot be read.
namespace Vordane::App {

double SecondsSinceProcessStart();

} // namespace Vordane::App

// The licence agreement the wizard shows, as the markup its text label reads.
#pragma once

#include <string>

namespace installer {

std::string AgreementDocument();

}  // namespace installer

#pragma once
// The height of a review row: its text's height at the system font of 15 points within W - 114,
// plus 70.

#include <string>

namespace zt {

class viewWIthHight {
public:
    static constexpr int fontSize = 15;
    static constexpr double margin = 70;

    const std::string& contentString() const { return contentString_; }
    void setContentString(std::string text);
    double hight() const { return hight_; }

private:
    std::string contentString_;
    double hight_ = 0;
};

}  // namespace zt

/*
 * Looks texts up in one static table from key to text, built on first use, and fills one
 * placeholder of a format. Keys and texts are string_views of literals, so the table holds no
 * copies, and find takes a string_view key directly.
 */
#include "chat/ChatStrings.h"

#include <map>

namespace zt {

namespace {

// A function-local static, so it is built once, on the first call. C++ makes that first build
// thread-safe.
const std::map<std::string_view, std::string_view>& table() {
    static const std::map<std::string_view, std::string_view> texts = {
        {"NSDateCategory.text1", "刚刚"},
        {"NSDateCategory.text2", "%d分钟前"},
        {"NSDateCategory.text3", "%d小时前"},
        {"NSDateCategory.text4", "%d天前"},
        {"NSDateCategory.text5", "MM-dd HH:mm"},
        {"NSDateCategory.text6", "%d年前"},
        {"NSDateCategory.text7", "昨天 %@"},
        {"NSDateCategory.text8", "昨天 HH:mm"},
        {"NSDateCategory.text9", "凌晨 h:mm"},
        {"NSDateCategory.text10", "上午 h:mm"},
        {"NSDateCategory.text11", "下午 h:mm"},
        {"NSDateCategory.text12", "晚上 h:mm"},
        {"NSDateCategory.text13", "昨天 a h:mm"},
        {"NSDateCategory.text14", "今天 %@"},
        {"send", "发送"},
        {"请输入消息", "请输入消息"},
        {"chat.holdToTalk", "按住 说话"},
        {"chat.releaseToSend", "松开 结束"},
        {"chat.photo", "照片"},
        {"chat.camera", "拍摄"},
        {"chat.location", "位置"},
        {"chat.audioCall", "语音通话"},
        {"chat.videoCall", "视频通话"},
        {"message.image1", "[图片]"},
        {"message.video1", "[视频]"},
        {"message.location1", "[位置]"},
        {"message.voice1", "[语音]"},
        {"message.noMessage", "没有消息"},
        {"message.forbiddenWords", "消息中含有不允许发送的内容"},
        {"message.startRecordFail", "录音没有开始"},
        {"media.timeShort", "录音时间太短"},
        {"receiveCmd", "收到一条命令消息"},
        {"copy", "复制"},
        {"delete", "删除"},
        {"location.messageType", "位置信息"},
        {"message.videoUnsupported", "暂不支持视频消息"},
        {"location.ongoning", "正在定位..."},
        {"location.fail", "无法获取您的位置，请稍后再试"},
        {"ok", "确定"},
        {"error", "错误"},
        {"call.waiting", "等待接听..."},
        {"call.connecting", "正在连接..."},
        {"call.silence", "静音"},
        {"call.speaker", "免提"},
        {"call.reject", "拒接"},
        {"call.answer", "接听"},
        {"call.hangup", "挂断"},
        {"call.connectFailed", "连接失败"},
        {"call.failed", "[通话失败]"},
        {"call.suspended", "通话已结束"},
        {"call.over", "[通话结束]"},
        {"call.in", "[对方未接听]"},
        {"call.rejected", "[对方已拒绝]"},
        {"call.cancel", "[通话已取消]"},
        {"call.speak", "通话中"},
        {"call.speak.direct", "通话中（直连）"},
        {"call.speak.relay", "通话中（中转）"},
        {"call.videoSize", "分辨率："},
        {"call.videoTimedelay", "延迟："},
        {"call.videoFramerate", "帧率："},
        {"call.videoLostcnt", "丢包："},
        {"call.videoLocalBitrate", "本地码率："},
        {"call.videoRemoteBitrate", "对方码率："},
        {"call.noCamera", "没有可用的摄像头"},
        {"setting.cameraNoAuthority", "无法使用摄像头"},
        {"setting.cameraAuthority", "请在设置中允许使用摄像头"},
    };
    return texts;
}

}  // namespace

// A missing key comes back as itself, e.g. "chat.unknown" gives "chat.unknown". A found key gives
// its text, copied into a new string.
std::string ChatStrings::localizedString(std::string_view key) {
    const auto it = table().find(key);
    return std::string(it == table().end() ? key : it->second);
}

// Tries "%d" first and then "%@", and fills only the first occurrence of the first kind found.
// E.g. "a %@ b %d" with "5" gives "a %@ b 5". A format with neither placeholder comes back
// unchanged.
std::string ChatStrings::formatOne(std::string_view format, std::string_view value) {
    std::string out(format);
    for (const char* place : {"%d", "%@"}) {
        if (const auto at = out.find(place); at != std::string::npos) {
            // Both placeholders are two characters long, hence the fixed length 2.
            out.replace(at, 2, value);
            break;
        }
    }
    return out;
}

}  // namespace zt

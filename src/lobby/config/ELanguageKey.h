#pragma once

/// Ids of the lobby's text table, named by what they say.
namespace AssetsLobbyCoreApp::ELanguageKey {

inline constexpr int 加载中 = 10000;                  ///< Loading
inline constexpr int 没有找到对应的游戏类型 = 10001;  ///< That game could not be found
inline constexpr int 提示 = 10002;                    ///< Notice
inline constexpr int 提N示 = 10003;                   ///< Notice
inline constexpr int 确认 = 10004;                    ///< Confirm
inline constexpr int 确N认 = 10005;                   ///< Confirm
inline constexpr int 返回 = 10006;                    ///< Back
inline constexpr int 返N回 = 10007;                   ///< Back
inline constexpr int 成功 = 10008;                    ///< Success
inline constexpr int 失败 = 10009;                    ///< Failed
inline constexpr int 错误 = 10010;                    ///< Error
inline constexpr int 重新尝试 = 10011;                ///< Try again
inline constexpr int 重新 = 10012;                    ///< Again
inline constexpr int 更新 = 10013;                    ///< Update
inline constexpr int 下载 = 10014;                    ///< Download
inline constexpr int 上传 = 10015;                    ///< Upload
inline constexpr int 系统提示 = 10016;                ///< Notice

inline constexpr int 初始化资源包 = 11000;            ///< Preparing the content…
inline constexpr int 初始化 = 11001;                  ///< Preparing
inline constexpr int 更新资源清单 = 11002;            ///< Updating the content list…
inline constexpr int 开始下载文件 = 11003;            ///< Starting the download…
inline constexpr int 正在更新文件 = 11004;            ///< Updating files…
inline constexpr int 正在加载中请耐心等待哦 = 11005;  ///< Loading, please wait
inline constexpr int 更新成功 = 11006;                ///< Updated
inline constexpr int 更新失败 = 11007;                ///< The update failed
inline constexpr int 下载成功 = 11008;                ///< Downloaded
inline constexpr int 下载错误 = 11009;                ///< Download error
inline constexpr int 下载失败 = 11010;                ///< The download failed
inline constexpr int 进度 = 11011;                    ///< Progress
inline constexpr int 操作失败 = 11012;                ///< That did not work
inline constexpr int 获取数据错误 = 11013;            ///< Could not fetch the data
inline constexpr int 重试 = 11014;                    ///< Retry
inline constexpr int 正在重试 = 11015;                ///< Retrying…
inline constexpr int 清理缓存 = 11016;                ///< Tidying up…
inline constexpr int 资源版本号更新失败 = 11017;      ///< Could not check for updates
inline constexpr int 获取最新的资源版本 = 11018;      ///< Checking for updates…
inline constexpr int 开始下载补丁文件 = 11019;        ///< Downloading the update…
inline constexpr int 进入游戏中 = 11020;              ///< Entering the game…
inline constexpr int 正在加载初始资源 = 11021;        ///< Getting ready…
inline constexpr int 加载失败请重试 = 11022;          ///< Loading failed. Please try again.
inline constexpr int 正在加载游戏资源 = 11023;        ///< Loading the game…
inline constexpr int 是否重试 = 11024;                ///< Try again?
inline constexpr int 存储空间不足 = 11025;            ///< Not enough storage. Please free up {0}.

inline constexpr int 网络连接失败 = 12000;                ///< Could not connect
inline constexpr int 网络连接中断 = 12001;                ///< The connection was lost
inline constexpr int 网络连接异常 = 12002;                ///< Connection problem
inline constexpr int 账号认证异常 = 12003;                ///< Could not verify your account
inline constexpr int 匹配返回错误 = 12004;                ///< Matching returned an error
inline constexpr int 匹配失败 = 12005;                    ///< No match was found
inline constexpr int 异常 = 12006;                        ///< Something went wrong
inline constexpr int 开始重新连接网络 = 12007;            ///< Reconnecting to the network
inline constexpr int 同步状态异常 = 12008;                ///< Could not synchronise
inline constexpr int 正在复原状态 = 12009;                ///< Restoring your game…
inline constexpr int 正在重新连接 = 12010;                ///< Reconnecting…
inline constexpr int 创建游戏失败 = 12011;                ///< Could not create the game
inline constexpr int 请求参数异常 = 12012;                ///< The request was not valid
inline constexpr int 资源路径错误 = 12013;                ///< Content could not be found
inline constexpr int 网络连接超时 = 12014;                ///< The connection timed out
inline constexpr int 您的网络不太给力哦 = 12015;          ///< Your connection seems weak
inline constexpr int 点击屏幕重试 = 12016;                ///< Tap the screen to retry
inline constexpr int 当前网络繁忙请稍后再试试吧 = 12017;  ///< The network is busy. Please try later.

inline constexpr int 天 = 13000;        ///< day
inline constexpr int 小时 = 13001;      ///< hour
inline constexpr int 分 = 13002;        ///< minute
inline constexpr int 秒 = 13003;        ///< second
inline constexpr int 天简写 = 13004;    ///< d
inline constexpr int 小时简写 = 13005;  ///< h
inline constexpr int 分简写 = 13006;    ///< m
inline constexpr int 秒简写 = 13007;    ///< s

inline constexpr int 正在 = 14000;        ///< In progress
inline constexpr int 创建房间 = 14001;    ///< Create room
inline constexpr int 离开房间 = 14002;    ///< Leave room
inline constexpr int 申请匹配 = 14003;    ///< Find a match
inline constexpr int 取消匹配 = 14004;    ///< Stop matching
inline constexpr int 加入房间 = 14005;    ///< Join room
inline constexpr int 初始化房间 = 14006;  ///< Preparing the room
inline constexpr int 准备就绪 = 14007;    ///< Ready
inline constexpr int 进入游戏 = 14008;    ///< Enter game
inline constexpr int 离开游戏 = 14009;    ///< Leave game
inline constexpr int 退出游戏 = 14010;    ///< Exit game

inline constexpr int 世界榜 = 15000;  ///< World
inline constexpr int 好友榜 = 15001;  ///< Friends
inline constexpr int 周榜 = 15002;    ///< This week
inline constexpr int 总榜 = 15003;    ///< All time
inline constexpr int 未上榜 = 15004;  ///< Unranked

}  // namespace AssetsLobbyCoreApp::ELanguageKey

#pragma once

namespace HFX {

/// The host's common texts, worded in Texts/0.txt.
enum class HostText {
    AutoHeightTooHigh = 290,
    AutoHeightTooLow = 291,
    AutoHeightNotLevel = 292,
    AutoHeightNoSignal = 293,
    AutoHeightTooBright = 294,
    AutoHeightUnsteady = 295,
    AutoHeightFailed = 296,
    MapTab = 4030,
    DefaultMask = 5054,
    KeyPause = 5078,
    KeyStore = 5125,
    KeyOk = 5136,
    KeyMeasure = 5200,
    KeyDistance = 5201,
    KeyStop = 5204,
    KeyTest = 5205,
    KeyAtmosphere = 5802,
    KeyShowMask = 6039,
    HeightOffset = 6044,
    PointStored = 6492, ///< a format that takes the point identifier
    SightTab = 7568,
    Reflectorless = 9645,
    RoundPrism = 9648,
    AllroundPrism = 9649,
    SmallPrism = 9650,
    SmallNullPrism = 9651,
    SmallAllroundPrism = 9652,
    FoilTarget = 9653,
    MeasuredHeight = 9990,
    KeyAutoHeight = 10120,
    Aiming = 11026,
    SlopeDistance = 11027,
    Reflector = 11028,
    KeyStopTracking = 11076,

    // 20000 to 20099: screens, lines and archives.
    KeyQuit = 20000,
    KeyNextTab = 20001,
    ConfigDamaged = 20002,
    ConfigNotSaved = 20003, ///< a format that takes the reason
    MaskContents = 20004,   ///< a format that takes the mask's name and its lines

    // 20100 to 20199: the instrument and its pages.
    TurnRequest = 20100, ///< a format that takes the face, Hz and V
    EmptyPointId = 20101,
    NoJob = 20102,
    PointIdCaption = 20103,
    HzCaption = 20104,
    VCaption = 20105,
    HorizontalDistanceCaption = 20106,
    TargetHeightCaption = 20107,
    AimingOff = 20108,
    AimingOn = 20109,
    AnglesMask = 20110,
    DistancesMask = 20111,
    MaskCaption = 20112,
    MapStation = 20113, ///< a format that takes the station's mark on the plot
    MapScale = 20114,   ///< a format that takes the metres of one character

    // 20200 to 20299: jobs and storage devices.
    JobNotAJob = 20200, ///< takes the job's name, as all below that take one
    JobTooNew = 20201,
    JobBadName = 20202,
    JobMissing = 20203,
    JobClosed = 20204,
    JobItemGone = 20205,
    JobStorageFailed = 20206, ///< the job's name, then what the storage reported
    JobOtherJob = 20207,
    JobPointInUse = 20208,
    DeviceInternal = 20210,
    DeviceCard = 20211,
    JobOnDevice = 20212, ///< the job's name, then the device's
};

constexpr int TextTableOf(HostText /*token*/) { return 0; }

} // namespace HFX

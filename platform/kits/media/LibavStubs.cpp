// The libav functions the program calls, each forwarding to the library loaded on first use (see
// LibavLoader.h). The headers are included so that the compiler checks every prototype here against
// the installed version's. A function newly called elsewhere needs its line here, or the link fails.
#include "platform/kits/media/LibavLoader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Resolved once, on the first call (a function-local static is initialised once, whatever the threads).
#define LIBAV_FORWARD(library, result, name, params, args)                                             \
    extern "C" result name params {                                                                    \
        static const auto real =                                                                       \
            reinterpret_cast<decltype(&name)>(kits::libav::resolve(kits::libav::Library::library, #name)); \
        return real args;                                                                              \
    }

// libavutil
LIBAV_FORWARD(avutil, int, av_channel_layout_compare, (const AVChannelLayout* chl, const AVChannelLayout* chl1), (chl, chl1))
LIBAV_FORWARD(avutil, int, av_channel_layout_copy, (AVChannelLayout* dst, const AVChannelLayout* src), (dst, src))
LIBAV_FORWARD(avutil, void, av_channel_layout_default, (AVChannelLayout* ch_layout, int nb_channels), (ch_layout, nb_channels))
LIBAV_FORWARD(avutil, void, av_channel_layout_uninit, (AVChannelLayout* channel_layout), (channel_layout))
LIBAV_FORWARD(avutil, AVRational, av_d2q, (double d, int max), (d, max))
LIBAV_FORWARD(avutil, void, av_dict_free, (AVDictionary** m), (m))
LIBAV_FORWARD(avutil, int, av_dict_set, (AVDictionary** pm, const char* key, const char* value, int flags), (pm, key, value, flags))
LIBAV_FORWARD(avutil, AVFrame*, av_frame_alloc, (void), ())
LIBAV_FORWARD(avutil, void, av_frame_free, (AVFrame** frame), (frame))
LIBAV_FORWARD(avutil, int, av_frame_get_buffer, (AVFrame* frame, int align), (frame, align))
LIBAV_FORWARD(avutil, int, av_frame_make_writable, (AVFrame* frame), (frame))
LIBAV_FORWARD(avutil, void, av_frame_move_ref, (AVFrame* dst, AVFrame* src), (dst, src))
LIBAV_FORWARD(avutil, void, av_frame_unref, (AVFrame* frame), (frame))
LIBAV_FORWARD(avutil, const char*, av_get_media_type_string, (enum AVMediaType media_type), (media_type))
LIBAV_FORWARD(avutil, void, av_log_set_level, (int level), (level))
LIBAV_FORWARD(avutil, int, av_opt_set, (void* obj, const char* name, const char* val, int search_flags), (obj, name, val, search_flags))
LIBAV_FORWARD(avutil, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))
LIBAV_FORWARD(avutil, int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size))

// libavcodec
LIBAV_FORWARD(avcodec, int, av_new_packet, (AVPacket* pkt, int size), (pkt, size))
LIBAV_FORWARD(avcodec, AVPacket*, av_packet_alloc, (void), ())
LIBAV_FORWARD(avcodec, void, av_packet_free, (AVPacket** pkt), (pkt))
LIBAV_FORWARD(avcodec, void, av_packet_rescale_ts, (AVPacket* pkt, AVRational tb_src, AVRational tb_dst), (pkt, tb_src, tb_dst))
LIBAV_FORWARD(avcodec, void, av_packet_unref, (AVPacket* pkt), (pkt))
LIBAV_FORWARD(avcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
LIBAV_FORWARD(avcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
LIBAV_FORWARD(avcodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
LIBAV_FORWARD(avcodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
LIBAV_FORWARD(avcodec, void, avcodec_free_context, (AVCodecContext** avctx), (avctx))
LIBAV_FORWARD(avcodec, int, avcodec_open2, (AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options), (avctx, codec, options))
LIBAV_FORWARD(avcodec, int, avcodec_parameters_from_context, (AVCodecParameters* par, const AVCodecContext* codec), (par, codec))
LIBAV_FORWARD(avcodec, int, avcodec_parameters_to_context, (AVCodecContext* codec, const AVCodecParameters* par), (codec, par))
LIBAV_FORWARD(avcodec, int, avcodec_receive_frame, (AVCodecContext* avctx, AVFrame* frame), (avctx, frame))
LIBAV_FORWARD(avcodec, int, avcodec_receive_packet, (AVCodecContext* avctx, AVPacket* avpkt), (avctx, avpkt))
LIBAV_FORWARD(avcodec, int, avcodec_send_frame, (AVCodecContext* avctx, const AVFrame* frame), (avctx, frame))
LIBAV_FORWARD(avcodec, int, avcodec_send_packet, (AVCodecContext* avctx, const AVPacket* avpkt), (avctx, avpkt))

// libavformat
LIBAV_FORWARD(avformat, const AVInputFormat*, av_find_input_format, (const char* short_name), (short_name))
LIBAV_FORWARD(avformat, int, av_find_best_stream,
              (AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb, int related_stream, const AVCodec** decoder_ret, int flags),
              (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
LIBAV_FORWARD(avformat, int, av_interleaved_write_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
LIBAV_FORWARD(avformat, int, av_read_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
LIBAV_FORWARD(avformat, int, av_write_trailer, (AVFormatContext* s), (s))
LIBAV_FORWARD(avformat, int, avformat_alloc_output_context2,
              (AVFormatContext** ctx, const AVOutputFormat* oformat, const char* format_name, const char* filename),
              (ctx, oformat, format_name, filename))
LIBAV_FORWARD(avformat, void, avformat_close_input, (AVFormatContext** s), (s))
LIBAV_FORWARD(avformat, int, avformat_find_stream_info, (AVFormatContext* ic, AVDictionary** options), (ic, options))
LIBAV_FORWARD(avformat, void, avformat_free_context, (AVFormatContext* s), (s))
LIBAV_FORWARD(avformat, AVStream*, avformat_new_stream, (AVFormatContext* s, const AVCodec* c), (s, c))
LIBAV_FORWARD(avformat, int, avformat_open_input, (AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
              (ps, url, fmt, options))
LIBAV_FORWARD(avformat, int, avformat_write_header, (AVFormatContext* s, AVDictionary** options), (s, options))
LIBAV_FORWARD(avformat, int, avio_closep, (AVIOContext** s), (s))
LIBAV_FORWARD(avformat, int, avio_open, (AVIOContext** s, const char* url, int flags), (s, url, flags))

// libswresample
LIBAV_FORWARD(swresample, int, swr_alloc_set_opts2,
              (struct SwrContext** ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt, int out_sample_rate,
               AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate, int log_offset, void* log_ctx),
              (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate, log_offset, log_ctx))
LIBAV_FORWARD(swresample, int, swr_convert, (struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count),
              (s, out, out_count, in, in_count))
LIBAV_FORWARD(swresample, void, swr_free, (struct SwrContext** s), (s))
LIBAV_FORWARD(swresample, int, swr_get_out_samples, (struct SwrContext* s, int in_samples), (s, in_samples))
LIBAV_FORWARD(swresample, int, swr_init, (struct SwrContext* s), (s))

// libswscale
LIBAV_FORWARD(swscale, void, sws_freeContext, (struct SwsContext* swsContext), (swsContext))
LIBAV_FORWARD(swscale, struct SwsContext*, sws_getContext,
              (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat, int flags,
               SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),
              (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
LIBAV_FORWARD(swscale, int, sws_scale,
              (struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY, int srcSliceH,
               uint8_t* const dst[], const int dstStride[]),
              (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))

#undef LIBAV_FORWARD

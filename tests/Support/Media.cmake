# The media that the tests play.

# Two seconds of 440 Hz at half of full scale.
set(tone -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t):c=stereo:s=44100:d=2")
set(high_tone -f lavfi -i "aevalsrc=0.5*sin(2*PI*1000*t):c=stereo:s=44100:d=2")
# Two seconds at 320x240 and 25 frames a second: red on the left, blue on the right.
set(picture -f lavfi -i "color=red:320x240:r=25:d=2,drawbox=160:0:160:240:blue:fill")
set(h264 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10)

qv_make_media(tone.wav ${tone})
qv_make_media(tone.aiff ${tone})
qv_make_media(tone.aifc ${tone} -c:a pcm_s16le -f aiff)
qv_make_media(tone-24bit.aiff ${tone} -c:a pcm_s24be)
qv_make_media(tone.au ${tone})
qv_make_media(tone.mp3 ${tone})
qv_make_media(tone.m4a ${tone} -c:a aac)
qv_make_media(clip.avi ${picture} ${tone} -c:v mpeg4 -q:v 3 -c:a pcm_s16le)
qv_make_media(clip.mp4 ${picture} ${tone} ${h264} -c:a aac)
qv_make_media(clip.wmv ${picture} ${tone} -c:v wmv2 -q:v 3 -c:a wmav2)
qv_make_media(silent.mp4 ${picture} ${h264})
qv_make_media(two-tracks.mp4 ${picture} ${tone} ${high_tone} -map 0 -map 1 -map 2 ${h264} -c:a aac)
qv_make_media(audio-first.mov ${tone} ${picture} -map 0 -map 1 ${h264} -c:a aac)
# One second at 25 frames a second, in which frame N is the grey N * 255 / 25.
qv_make_media(numbered.mp4 -f lavfi -i "color=black:320x240:r=25:d=1,geq=lum=16+219*N/25:cb=128:cr=128" ${h264} -qp 1)

# Stereo noise, in which a lost or repeated sample shows. The long ones outlast a crossfade.
function(qv_make_noise file rate seconds seed)
    qv_make_media(${file} -f lavfi -i anoisesrc=r=${rate}:d=${seconds}:seed=${seed}
        -f lavfi -i anoisesrc=r=${rate}:d=${seconds}:seed=1${seed} -filter_complex amerge)
    set(media_files ${media_files} PARENT_SCOPE)
endfunction()
qv_make_noise(noise-brief.wav 44100 0.3 1)
qv_make_noise(noise-long.wav 44100 6 2)
qv_make_noise(noise-long.aiff 44100 6 3)
qv_make_noise(noise-48000.wav 48000 1 4)
qv_make_media(mono-22050.wav -f lavfi -i "aevalsrc=0.5*sin(2*PI*1000*t):s=22050:d=1")

# Transport streams: video on PID 0x100, audio on PID 0x101.
set(channel ${picture} ${tone} -ar 48000 -metadata:s:a language=eng)
qv_make_media(channel-mpeg2.ts ${channel} -c:v mpeg2video -q:v 3 -g 10 -c:a mp2)
qv_make_media(channel-h264.ts ${channel} ${h264} -c:a ac3)
qv_make_media(two-tracks.m4a ${tone} ${high_tone} -map 0 -map 1 -c:a aac)
qv_make_media(index-first.mp4 ${picture} ${tone} ${h264} -c:a aac -movflags faststart)
qv_make_media(tone.vob ${tone} -c:a mp2)
qv_make_media(clip.vob ${picture} ${tone} -c:v mpeg2video -g 5 -c:a mp2)
qv_make_media(photo.jpg ${picture} -frames:v 1)
# Kinds that only the system's splitter reads, and elementary streams.
qv_make_media(tone.wv ${tone} -c:a wavpack)
qv_make_media(clip.dv ${picture} ${tone} -s 720x576 -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le)
qv_make_media(tone.aac ${tone} -c:a aac)
qv_make_media(clip.m2v ${picture} -c:v mpeg2video -q:v 3)
# H.264 as ffmpeg writes it, and with a delimiter before each picture, as broadcasters send it.
qv_make_media(clip.h264 ${picture} ${h264})
qv_make_media(clip-aud.h264 ${picture} ${h264} -bsf:v h264_metadata=aud=insert)
# More of the MPEG family, Dolby's and DV, as the data service tells them.
qv_make_media(tone.mp2 ${tone} -c:a mp2)
qv_make_media(tone-384.mp2 ${tone} -c:a mp2 -b:a 384k -ar 48000)
qv_make_media(tone-320.mp3 ${tone} -b:a 320k)
qv_make_media(tone.ac3 ${tone} -c:a ac3)
qv_make_media(tone.eac3 ${tone} -c:a eac3)
qv_make_media(tone-eac3.mp4 ${tone} -c:a eac3)
# The same tone on the six channels of 5.1 sound.
set(surround_tone -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t):c=5.1:s=48000:d=2")
qv_make_media(surround-ac3.mp4 ${surround_tone} -c:a ac3)
qv_make_media(surround-eac3.mp4 ${surround_tone} -c:a eac3)
qv_make_media(clip.mpg ${picture} ${tone} -c:v mpeg1video -q:v 3 -c:a mp2)
qv_make_media(clip-lpcm.vob ${picture} ${tone} -c:v mpeg2video -q:v 3 -c:a pcm_s16be -ar 48000)
qv_make_media(clip-lpcm24.vob ${picture} ${tone} -c:v mpeg2video -q:v 3 -c:a pcm_dvd -sample_fmt s32 -ar 48000)
qv_make_media(clip-h264.vob ${picture} ${tone} ${h264} -c:a mp2)
qv_make_media(clip-mpeg4.vob ${picture} ${tone} -c:v mpeg4 -q:v 3 -c:a mp2)
qv_make_media(clip-aac.ts ${picture} ${tone} ${h264} -c:a aac)
qv_make_media(clip.m2ts ${picture} ${tone} ${h264} -c:a ac3 -mpegts_m2ts_mode 1)
# In packets of 192 bytes ffmpeg writes AAC and MP2 as private data with no descriptor, and E-AC-3 under Blu-ray's own
# stream type.
qv_make_media(clip-aac.m2ts ${picture} ${tone} ${h264} -c:a aac -mpegts_m2ts_mode 1)
qv_make_media(clip-mp2.m2ts ${picture} ${tone} ${h264} -c:a mp2 -mpegts_m2ts_mode 1)
qv_make_media(clip-eac3.m2ts ${picture} ${tone} ${h264} -c:a eac3 -mpegts_m2ts_mode 1)
qv_make_media(clip-hevc.ts ${picture} ${tone} -c:v libx265 -preset ultrafast -x265-params log-level=none -c:a eac3)
qv_make_media(tone-cbr.mp3 ${tone} -write_xing 0 -id3v2_version 0)
# AMR, narrow and wide band, of which ffmpeg here has no encoder: GStreamer's encoders write it into 3GPP, and ffmpeg
# copies it into AMR's own format from there. Two seconds of 440 Hz at half of full scale, in frames of 20 ms.
set(amr_tone audiotestsrc freq=440 volume=0.5 num-buffers=100)
qv_make_gstreamer_media(tone-amr.3gp ${amr_tone} samplesperbuffer=160
    ! audio/x-raw,format=S16LE,rate=8000,channels=1 ! amrnbenc ! 3gppmux)
qv_make_gstreamer_media(tone-awb.3gp ${amr_tone} samplesperbuffer=320
    ! audio/x-raw,format=S16LE,rate=16000,channels=1 ! voamrwbenc ! 3gppmux)
qv_make_media(tone.amr -i tone-amr.3gp -c:a copy DEPENDS tone-amr.3gp)
qv_make_media(tone.awb -i tone-awb.3gp -c:a copy -f amr DEPENDS tone-awb.3gp)
# Ogg, FLAC, Matroska, WebM and FLV, with the codecs that each is met with.
qv_make_media(tone.ogg ${tone} -c:a libvorbis)
qv_make_media(tone.opus ${tone} -c:a libopus)
qv_make_media(tone.spx ${tone} -ar 16000 -ac 1 -c:a libspeex)
qv_make_media(tone.oga ${tone} -c:a flac -sample_fmt s16)
qv_make_media(clip.ogv ${picture} ${tone} -c:v libtheora -q:v 5 -c:a libvorbis)
qv_make_media(clip-vp8.ogv ${picture} ${tone} -c:v libvpx -c:a libvorbis -f ogg)
qv_make_media(tone.flac ${tone} -sample_fmt s16)
# With a comment of 3,000 bytes between the stream's description and its frames.
string(REPEAT x 3000 long_comment)
qv_make_media(tagged.flac ${tone} -sample_fmt s16 -metadata comment=${long_comment})
qv_make_media(clip.mkv ${picture} ${tone} ${h264} -c:a libvorbis)
qv_make_media(tone.mka ${tone} -c:a aac)
qv_make_media(clip-av1.mkv ${picture} ${tone} -c:v libaom-av1 -cpu-used 8 -c:a libopus)
qv_make_media(clip-vp8.webm ${picture} ${tone} -c:v libvpx -c:a libvorbis)
qv_make_media(clip-vp9.webm ${picture} ${tone} -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus)
qv_make_media(clip-vp9.mp4 ${picture} ${tone} -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a flac -strict -2)
# What MP4's sample entries of the MPEG family hold beside MPEG-4 video and AAC, and the newer codecs of its own.
qv_make_media(clip-mpeg2.mp4 ${picture} ${tone} -c:v mpeg2video -q:v 3 -c:a mp2)
qv_make_media(clip-mpeg1.mp4 ${picture} ${tone} -c:v mpeg1video -q:v 3 -c:a libmp3lame)
qv_make_media(clip-mjpeg.mp4 ${picture} ${tone} -c:v mjpeg -c:a aac)
qv_make_media(tone-opus.mp4 ${tone} -c:a libopus)
qv_make_media(clip-av1.mp4 ${picture} ${tone} -c:v libaom-av1 -cpu-used 8 -c:a libopus)
qv_make_media(tone-mp2.mov ${tone} -c:a mp2)
# Microsoft's MPEG-4 video, versions 3 (MP43) and 2 (MP42), and IMA ADPCM sound.
qv_make_media(clip-msmpeg4.avi ${picture} ${tone} -c:v msmpeg4 -q:v 3 -c:a pcm_s16le)
qv_make_media(clip-msmpeg4v2.avi ${picture} ${tone} -c:v msmpeg4v2 -q:v 3 -c:a pcm_s16le)
qv_make_media(tone-ima.wav ${tone} -c:a adpcm_ima_wav)
qv_make_media(clip.flv ${picture} ${tone})
qv_make_media(clip.3g2 ${picture} ${tone} ${h264} -c:a aac)
qv_make_media(clip-h264.flv ${picture} ${tone} ${h264} -c:a aac)
# Six seconds, long enough that a part of one plays for a time that shows.
set(long_picture -f lavfi -i "color=red:320x240:r=25:d=6,drawbox=160:0:160:240:blue:fill")
set(long_tone -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t):c=stereo:s=44100:d=6")
qv_make_media(long-clip.mkv ${long_picture} ${long_tone} ${h264} -c:a libvorbis)
qv_make_media(long-clip.flv ${long_picture} ${long_tone} ${h264} -c:a aac)
# A transport stream of the kind that the maker's MPEG2 splitter reads.
qv_make_media(clip.ts ${picture} ${tone} -c:v mpeg2video -q:v 3 -g 10 -c:a mp2)
# DVD's audio in program streams.
qv_make_media(clip-ac3.vob ${picture} ${tone} -c:v mpeg2video -q:v 3 -g 10 -c:a ac3)
qv_make_media(clip-dts.vob ${picture} ${tone} -c:v mpeg2video -q:v 3 -g 10 -c:a dca -strict -2)
# What ffmpeg copies out of the streams of two of them.
qv_make_media(clip-ac3.vob.m2v -i clip-ac3.vob -map 0:v -c copy -f mpeg2video DEPENDS clip-ac3.vob)
qv_make_media(clip-ac3.vob.ac3 -i clip-ac3.vob -map 0:a -c copy -f ac3 DEPENDS clip-ac3.vob)
qv_make_media(clip.ts.m2v -i clip.ts -map 0:v -c copy -f mpeg2video DEPENDS clip.ts)
qv_make_media(clip.ts.mp2 -i clip.ts -map 0:a -c copy -f mp2 DEPENDS clip.ts)
# Its sound begins half a second after its picture, as the time stamps of their first packets say.
qv_make_media(late-sound.ts ${picture} -itsoffset 0.5 ${tone} ${h264} -c:a mp2)

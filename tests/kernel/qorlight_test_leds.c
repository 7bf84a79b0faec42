// SPDX-License-Identifier: GPL-2.0
/*
 * Three LED class devices "red", "green" and "blue" with no hardware behind them, for testing
 * the light library against the kernel's own LED core. They set brightness only and cannot
 * blink by themselves, so the core's timer trigger blinks them in software.
 *
 * What the core drove into each LED is readable from the read-only module parameters, red first:
 *   level   the brightness it last drove;
 *   drives  how often it drove one (each blink edge is one drive).
 */
#include <linux/compiler.h>
#include <linux/kernel.h>
#include <linux/leds.h>
#include <linux/module.h>

enum { LED_COUNT = 3 };

static unsigned int level[LED_COUNT];
module_param_array(level, uint, NULL, 0444);
MODULE_PARM_DESC(level, "brightness the LED core last drove into red, green, blue");

static unsigned int drives[LED_COUNT];
module_param_array(drives, uint, NULL, 0444);
MODULE_PARM_DESC(drives, "how often the LED core drove red, green, blue");

struct test_led {
	struct led_classdev cdev;
	unsigned int index;
};

/* Called from the blink timer as well as from sysfs writes: it must not sleep. */
static void test_led_set(struct led_classdev *cdev, enum led_brightness brightness)
{
	const struct test_led *led = container_of(cdev, struct test_led, cdev);

	WRITE_ONCE(level[led->index], brightness);
	WRITE_ONCE(drives[led->index], READ_ONCE(drives[led->index]) + 1);
}

static struct test_led test_leds[LED_COUNT] = {
	{ .cdev = { .name = "red", .max_brightness = 255, .brightness_set = test_led_set },
	  .index = 0 },
	{ .cdev = { .name = "green", .max_brightness = 255, .brightness_set = test_led_set },
	  .index = 1 },
	{ .cdev = { .name = "blue", .max_brightness = 255, .brightness_set = test_led_set },
	  .index = 2 },
};

static void unregister_leds(unsigned int count)
{
	while (count-- > 0)
		led_classdev_unregister(&test_leds[count].cdev);
}

static int __init test_leds_init(void)
{
	unsigned int i;
	int err;

	for (i = 0; i < LED_COUNT; i++) {
		err = led_classdev_register(NULL, &test_leds[i].cdev);
		if (err) {
			unregister_leds(i);
			return err;
		}
	}
	return 0;
}

static void __exit test_leds_exit(void)
{
	unregister_leds(LED_COUNT);
}

module_init(test_leds_init);
module_exit(test_leds_exit);
MODULE_DESCRIPTION("Software red, green and blue LEDs for testing the qorlight library");
MODULE_LICENSE("GPL");
